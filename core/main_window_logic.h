#pragma once

#include "core_settings.h"
#include "main_window_view.h"
#include "result_dataset.h"
#include "search_state.h"

namespace qivobus {

// The main window's logic: search state, query modes, searches, the selected
// line's details, copy and the links. Exceptions from the data store and the
// view pass through unchanged, for the window's error report.
class MainWindowLogic {
 public:
  MainWindowLogic(MainWindowView& view, CoreSettings settings);
  MainWindowLogic(const MainWindowLogic&) = delete;
  MainWindowLogic& operator=(const MainWindowLogic&) = delete;

  // Window creation: saved city, weburl, GroupBox1 caption, qtype 3, start-up
  // skin, N2Click, Button200Click, visit ping. A failing step ends it there.
  void FormCreate();
  // FormCreate's first steps on their own: the saved city (or the default
  // one), weburl and the caption of GroupBox1. For callers that start without
  // the window's other start-up steps.
  void LoadSavedCity();
  void N2Click();         // line query
  void N3Click();         // station query
  void N4Click();         // station-to-station query
  void Button1Click();    // the search button: builds the pending search and runs it
  void Button200Click();  // runs the pending search, or lists the current city
  void showxx();          // shows the current record's line
  void ClientDataSet1AfterScroll();
  void DBGridEh1CellClick();
  void N8Click();      // copy
  void Label1Click();  // opens weburl
  void Label2Click();  // opens the service's home page

  // Makes a city current: caption of GroupBox1, curcity, curcid, in that order.
  void SetCurrentCity(const std::string& name, const std::string& id);

  const SearchState& State() const { return state_; }
  ResultDataset& ClientDataSet1() { return dataset_; }
  const CoreSettings& Settings() const { return settings_; }

 private:
  void ReadSavedCity();
  void SelectMode(QueryMode mode);

  MainWindowView& view_;
  CoreSettings settings_;
  SearchState state_;
  ResultDataset dataset_;
};

}  // namespace qivobus
