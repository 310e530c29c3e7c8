#pragma once

#include <array>
#include <string>
#include <vector>

#include "city_chooser.h"
#include "main_window_view.h"

namespace qivobus {

// The main window for busdata: no window, no skin, no ping, no browser and no
// system clipboard. It keeps what the logic sets so that a command can print
// it. Texts are GBK.
class TerminalMainWindowView : public MainWindowView {
 public:
  TerminalMainWindowView();

  std::string Q1Text() override { return q1; }
  std::string Q2Text() override { return q2; }
  void ClearQ1() override { q1.clear(); }
  void ClearQ2() override { q2.clear(); }
  void SetSecondInputVisible(bool visible) override { secondInputVisible = visible; }
  void SetQ1Width(int pixels) override { q1Width = pixels; }
  void SetSm1Caption(const std::string& text) override { sm1Caption = text; }
  void SetGroupBox1Caption(const std::string& text) override { groupBox1Caption = text; }
  void SetGroupBox2Caption(const std::string& text) override;
  void ShowWarning(const std::string& text) override { warnings.push_back(text); }
  std::string GroupBox3Caption() override { return groupBox3Caption; }
  void SetGroupBox3Caption(const std::string& text) override { groupBox3Caption = text; }
  std::string XxxxCaption() override { return xxxxCaption; }
  void SetXxxxCaption(const std::string& text) override { xxxxCaption = text; }
  void SetLabel1Visible(bool visible) override { label1Visible = visible; }
  Rgb Label1Colour() override { return label1Colour; }
  void SetLabel1Colour(Rgb colour) override { label1Colour = colour; }
  void SetClipboardText(const std::string& text) override { clipboard = text; }
  void ShowInformation(const std::string& text) override { informations.push_back(text); }
  void OpenAddress(const std::string& address) override { openedAddresses.push_back(address); }
  // The terminal has no skins and never sends the visit ping.
  void SelectStartupSkin() override {}
  void SendVisitPing() override {}

  // The controls as the window is designed, then as the logic leaves them.
  std::string q1, q2;
  bool secondInputVisible = true;
  int q1Width = 113;
  std::string sm1Caption;
  std::string groupBox1Caption;
  std::string groupBox2Caption;
  std::string groupBox3Caption;
  std::string xxxxCaption;
  bool label1Visible = false;
  Rgb label1Colour = kNavy;
  std::string clipboard;
  std::vector<std::string> warnings;
  std::vector<std::string> informations;
  std::vector<std::string> openedAddresses;
  // How often a run set the result caption, that is, found lines.
  int resultCaptionsSet = 0;
};

// The city chooser for busdata: three lists with one selection each.
class TerminalCityChooserView : public CityChooserView {
 public:
  void ClearList(ChooserList list) override;
  void AppendToList(ChooserList list, const std::string& text) override;
  std::string SelectedText(ChooserList list) override;
  int SelectedIndex(ChooserList list) override;
  std::string EntryAt(ChooserList list, int index) override;
  void CloseWindow() override { closed = true; }

  // Selects entry index of a list. Throws std::out_of_range for a bad position.
  void Select(ChooserList list, int index);
  const std::vector<std::string>& Entries(ChooserList list) const;

  bool closed = false;

 private:
  struct List {
    std::vector<std::string> entries;
    int selected = -1;
  };
  std::array<List, 3> lists_;
};

}  // namespace qivobus
