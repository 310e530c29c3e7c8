/*
 * Implements the windowless main window. Each view call first goes through Record, which runs
 * beforeCall with the call's name and then appends that name to calls. The call then reads or
 * writes the matching public field. Tests set q1 and q2 to stand for typed input. Afterwards they
 * inspect the fields, the warnings, informations and openedAddresses lists, and the order of
 * calls.
 */
#include "fake_main_window_view.h"

#include "gbk.h"

namespace qivobus::testing {

// The two captions start with their designed texts in GBK, so a read before any set gives GBK
// bytes like every other text here.
FakeMainWindowView::FakeMainWindowView()
    : groupBox2Caption(Utf8ToGbk("查询结果")), groupBox3Caption(Utf8ToGbk("路线详细信息")) {}

// beforeCall runs first. If it throws, the call is neither added to calls nor applied to any
// field.
void FakeMainWindowView::Record(const std::string& call) {
  if (beforeCall) beforeCall(call);
  calls.push_back(call);
}

std::string FakeMainWindowView::Q1Text() {
  Record("Q1Text");
  return q1;
}

std::string FakeMainWindowView::Q2Text() {
  Record("Q2Text");
  return q2;
}

void FakeMainWindowView::ClearQ1() {
  Record("ClearQ1");
  q1.clear();
}

void FakeMainWindowView::ClearQ2() {
  Record("ClearQ2");
  q2.clear();
}

void FakeMainWindowView::SetSecondInputVisible(bool visible) {
  Record("SetSecondInputVisible");
  secondInputVisible = visible;
}

void FakeMainWindowView::SetQ1Width(int pixels) {
  Record("SetQ1Width");
  q1Width = pixels;
}

void FakeMainWindowView::SetSm1Caption(const std::string& text) {
  Record("SetSm1Caption");
  sm1Caption = text;
}

void FakeMainWindowView::SetGroupBox1Caption(const std::string& text) {
  Record("SetGroupBox1Caption");
  groupBox1Caption = text;
}

void FakeMainWindowView::SetGroupBox2Caption(const std::string& text) {
  Record("SetGroupBox2Caption");
  groupBox2Caption = text;
}

void FakeMainWindowView::ShowWarning(const std::string& text) {
  Record("ShowWarning");
  // Warnings accumulate in order, so a test can count repeats. The same holds for informations and
  // openedAddresses.
  warnings.push_back(text);
}

std::string FakeMainWindowView::GroupBox3Caption() {
  Record("GroupBox3Caption");
  return groupBox3Caption;
}

void FakeMainWindowView::SetGroupBox3Caption(const std::string& text) {
  Record("SetGroupBox3Caption");
  groupBox3Caption = text;
}

std::string FakeMainWindowView::XxxxCaption() {
  Record("XxxxCaption");
  return xxxxCaption;
}

void FakeMainWindowView::SetXxxxCaption(const std::string& text) {
  Record("SetXxxxCaption");
  xxxxCaption = text;
}

void FakeMainWindowView::SetLabel1Visible(bool visible) {
  Record("SetLabel1Visible");
  label1Visible = visible;
}

Rgb FakeMainWindowView::Label1Colour() {
  Record("Label1Colour");
  return label1Colour;
}

void FakeMainWindowView::SetLabel1Colour(Rgb colour) {
  Record("SetLabel1Colour");
  label1Colour = colour;
}

void FakeMainWindowView::SetClipboardText(const std::string& text) {
  Record("SetClipboardText");
  // Only the latest clipboard text is kept.
  clipboard = text;
}

void FakeMainWindowView::ShowInformation(const std::string& text) {
  Record("ShowInformation");
  informations.push_back(text);
}

void FakeMainWindowView::OpenAddress(const std::string& address) {
  Record("OpenAddress");
  openedAddresses.push_back(address);
}

// These two calls keep no state; only their entry in calls shows they happened.
void FakeMainWindowView::SelectStartupSkin() { Record("SelectStartupSkin"); }

void FakeMainWindowView::SendVisitPing() { Record("SendVisitPing"); }

}  // namespace qivobus::testing
