#pragma once

#include <functional>
#include <string>
#include <vector>

#include "main_window_view.h"

namespace qivobus::testing {

// A main window without a window: keeps what the logic sets and records
// every call in order. Texts are GBK.
class FakeMainWindowView : public MainWindowView {
 public:
  FakeMainWindowView();

  std::string Q1Text() override;
  std::string Q2Text() override;
  void ClearQ1() override;
  void ClearQ2() override;
  void SetSecondInputVisible(bool visible) override;
  void SetQ1Width(int pixels) override;
  void SetSm1Caption(const std::string& text) override;
  void SetGroupBox1Caption(const std::string& text) override;
  void SetGroupBox2Caption(const std::string& text) override;
  void ShowWarning(const std::string& text) override;
  std::string GroupBox3Caption() override;
  void SetGroupBox3Caption(const std::string& text) override;
  std::string XxxxCaption() override;
  void SetXxxxCaption(const std::string& text) override;
  void SetLabel1Visible(bool visible) override;
  Rgb Label1Colour() override;
  void SetLabel1Colour(Rgb colour) override;
  void SetClipboardText(const std::string& text) override;
  void ShowInformation(const std::string& text) override;
  void OpenAddress(const std::string& address) override;
  void SelectStartupSkin() override;
  void SendVisitPing() override;

  // The controls, as a window would hold them; tests type into q1 and q2.
  std::string q1, q2;
  bool secondInputVisible = false;
  int q1Width = 113;
  std::string sm1Caption;
  std::string groupBox1Caption;
  std::string groupBox2Caption;  // "查询结果" as designed
  std::string groupBox3Caption;  // "路线详细信息" as designed
  std::string xxxxCaption;
  bool label1Visible = false;
  Rgb label1Colour = kNavy;
  std::string clipboard;
  std::vector<std::string> warnings;
  std::vector<std::string> informations;
  std::vector<std::string> openedAddresses;

  // Every call by name, in order ("ShowWarning", "SetGroupBox3Caption", ...).
  std::vector<std::string> calls;

  // When set, run at the start of the call of that name (a test makes it throw).
  std::function<void(const std::string& call)> beforeCall;

 private:
  void Record(const std::string& call);
};

}  // namespace qivobus::testing
