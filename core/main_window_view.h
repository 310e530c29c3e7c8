#pragma once

#include <cstdint>
#include <string>

namespace qivobus {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};
inline constexpr Rgb kNavy{0, 0, 128};
inline constexpr Rgb kRed{255, 0, 0};

// What the search logic needs of the main window. Every text is GBK.
class MainWindowView {
 public:
  virtual ~MainWindowView() = default;

  virtual std::string Q1Text() = 0;
  virtual std::string Q2Text() = 0;
  virtual void ClearQ1() = 0;
  virtual void ClearQ2() = 0;
  virtual void SetSecondInputVisible(bool visible) = 0;  // sm2 and q2
  virtual void SetQ1Width(int pixels) = 0;
  virtual void SetSm1Caption(const std::string& text) = 0;
  virtual void SetGroupBox1Caption(const std::string& text) = 0;
  virtual void SetGroupBox2Caption(const std::string& text) = 0;
  // Modal box with the warning icon, titled "Warning", one OK button.
  virtual void ShowWarning(const std::string& text) = 0;

  // The selected line.
  virtual std::string GroupBox3Caption() = 0;
  virtual void SetGroupBox3Caption(const std::string& text) = 0;
  virtual std::string XxxxCaption() = 0;
  virtual void SetXxxxCaption(const std::string& text) = 0;
  virtual void SetLabel1Visible(bool visible) = 0;
  virtual Rgb Label1Colour() = 0;
  virtual void SetLabel1Colour(Rgb colour) = 0;
  // Replaces the clipboard's content with plain text. May throw.
  virtual void SetClipboardText(const std::string& text) = 0;
  // Modal box with the information icon, titled "Information", one OK button.
  virtual void ShowInformation(const std::string& text) = 0;
  // Hands an address to the default web browser; failures are not reported.
  virtual void OpenAddress(const std::string& address) = 0;

  // Start-up steps that belong to the window and the program around it.
  virtual void SelectStartupSkin() = 0;  // skin index 1, skinning switched on
  virtual void SendVisitPing() = 0;      // throws when the ping fails
};

}  // namespace qivobus
