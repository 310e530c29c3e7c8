/*
 * Gives the terminal views their behaviour. The main window view starts with its designed captions
 * in GBK and counts how often the result caption is set. The chooser view keeps three lists, each
 * with its entries and one selection index.
 */
#include "terminal_views.h"

#include <stdexcept>

#include "gbk.h"

namespace qivobus {

TerminalMainWindowView::TerminalMainWindowView()
    : sm1Caption(Utf8ToGbk("站站查询：")),
      groupBox1Caption(Utf8ToGbk("公交查询")),
      groupBox2Caption(Utf8ToGbk("查询结果")),
      groupBox3Caption(Utf8ToGbk("路线详细信息")) {}

void TerminalMainWindowView::SetGroupBox2Caption(const std::string& text) {
  groupBox2Caption = text;
  // RunStart and MakeSearchReport compare this count before and after a run to tell whether lines
  // were found.
  ++resultCaptionsSet;
}

void TerminalCityChooserView::ClearList(ChooserList list) {
  // Clearing a list also resets its selection to -1.
  lists_[static_cast<std::size_t>(list)] = List{};
}

void TerminalCityChooserView::AppendToList(ChooserList list, const std::string& text) {
  lists_[static_cast<std::size_t>(list)].entries.push_back(text);
}

std::string TerminalCityChooserView::SelectedText(ChooserList list) {
  const List& chosen = lists_[static_cast<std::size_t>(list)];
  // A selection of -1 means nothing is selected, which gives an empty text.
  if (chosen.selected < 0) return std::string();
  return chosen.entries.at(static_cast<std::size_t>(chosen.selected));
}

int TerminalCityChooserView::SelectedIndex(ChooserList list) {
  return lists_[static_cast<std::size_t>(list)].selected;
}

std::string TerminalCityChooserView::EntryAt(ChooserList list, int index) {
  if (index < 0) throw std::out_of_range("no list entry at position " + std::to_string(index));
  return lists_[static_cast<std::size_t>(list)].entries.at(static_cast<std::size_t>(index));
}

void TerminalCityChooserView::Select(ChooserList list, int index) {
  List& chosen = lists_[static_cast<std::size_t>(list)];
  // -1 is accepted and clears the selection; a position past the last entry, or below -1, throws.
  if (index < -1 || index >= static_cast<int>(chosen.entries.size())) {
    throw std::out_of_range("no list entry at position " + std::to_string(index));
  }
  chosen.selected = index;
}

const std::vector<std::string>& TerminalCityChooserView::Entries(ChooserList list) const {
  return lists_[static_cast<std::size_t>(list)].entries;
}

}  // namespace qivobus
