#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "city_chooser.h"

namespace qivobus::testing {

// A city chooser without a window: three lists with a selection each.
class FakeCityChooserView : public CityChooserView {
 public:
  void ClearList(ChooserList list) override;
  void AppendToList(ChooserList list, const std::string& text) override;
  std::string SelectedText(ChooserList list) override;
  int SelectedIndex(ChooserList list) override;
  std::string EntryAt(ChooserList list, int index) override;
  void CloseWindow() override;

  // What a user does: selects entry index of a list (-1 for none).
  void Select(ChooserList list, int index);
  const std::vector<std::string>& Entries(ChooserList list) const;

  int closeCount = 0;
  // When set, run at the start of the call of that name (a test makes it throw).
  std::function<void(const std::string& call)> beforeCall;

 private:
  struct List {
    std::vector<std::string> entries;
    int selected = -1;
  };
  List& Of(ChooserList list) { return lists_[static_cast<std::size_t>(list)]; }
  void Before(const std::string& call);

  std::array<List, 3> lists_;
};

}  // namespace qivobus::testing
