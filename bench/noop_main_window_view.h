#pragma once

#include <string>

#include "main_window_view.h"

namespace qivobus::bench {

// A main window that shows nothing: what the search logic costs on its own.
// Keeps only what the logic reads back.
class NoopMainWindowView : public MainWindowView {
 public:
  std::string q1, q2;  // GBK, as if typed

  std::string Q1Text() override { return q1; }
  std::string Q2Text() override { return q2; }
  void ClearQ1() override { q1.clear(); }
  void ClearQ2() override { q2.clear(); }
  void SetSecondInputVisible(bool) override {}
  void SetQ1Width(int) override {}
  void SetSm1Caption(const std::string&) override {}
  void SetGroupBox1Caption(const std::string&) override {}
  void SetGroupBox2Caption(const std::string&) override {}
  void ShowWarning(const std::string&) override {}
  std::string GroupBox3Caption() override { return std::string(); }
  void SetGroupBox3Caption(const std::string&) override {}
  std::string XxxxCaption() override { return std::string(); }
  void SetXxxxCaption(const std::string&) override {}
  void SetLabel1Visible(bool) override {}
  Rgb Label1Colour() override { return colour_; }
  void SetLabel1Colour(Rgb colour) override { colour_ = colour; }
  void SetClipboardText(const std::string&) override {}
  void ShowInformation(const std::string&) override {}
  void OpenAddress(const std::string&) override {}
  void SelectStartupSkin() override {}
  void SendVisitPing() override {}

 private:
  Rgb colour_ = kNavy;
};

}  // namespace qivobus::bench
