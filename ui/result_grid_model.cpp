/*
 * Presents ResultDataset as a flat read-only QAbstractTableModel. It registers itself as the
 * dataset's observer on construction and unregisters on destruction. The dataset's about-to-change
 * and changed notifications become one beginResetModel/endResetModel pair, and its record moves
 * are forwarded as the currentRecordChanged signal. Cells and titles are GBK text from the dataset
 * converted to QString. Dataset records are 1-based; model rows are 0-based.
 */
#include "result_grid_model.h"

#include "gbk.h"

namespace qivobus {

namespace {

QString FromGbk(const std::string& text) { return QString::fromStdString(GbkToUtf8(text)); }

}  // namespace

ResultGridModel::ResultGridModel(ResultDataset& dataset, QObject* parent)
    : QAbstractTableModel(parent), dataset_(dataset) {
  dataset_.SetObserver(this);
}

// Unregistering here stops the dataset from calling back into a destroyed model.
ResultGridModel::~ResultGridModel() { dataset_.SetObserver(nullptr); }

int ResultGridModel::rowCount(const QModelIndex& parent) const {
  // An inactive dataset shows no rows but still reports its columns.
  if (parent.isValid() || !dataset_.Active()) return 0;
  return dataset_.RecordCount();
}

int ResultGridModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return static_cast<int>(dataset_.Fields().size());
}

QVariant ResultGridModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount() ||
      index.column() >= columnCount()) {
    return {};
  }
  // A value cut inside a double-byte character shows the characters before the cut.
  return FromGbk(dataset_.Value(index.row() + 1, index.column()));
}

QVariant ResultGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
      section >= columnCount()) {
    // Vertical titles, other roles and out-of-range sections are left to the base class.
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  return FromGbk(dataset_.Fields()[static_cast<std::size_t>(section)].name);
}

Qt::ItemFlags ResultGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // ItemIsEditable is left out, so views cannot start editing a cell.
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

int ResultGridModel::ColumnChars(int column) const {
  if (column < 0 || column >= columnCount()) return 0;
  return static_cast<int>(dataset_.Fields()[static_cast<std::size_t>(column)].size);
}

void ResultGridModel::DatasetAboutToChange() {
  // resetting_ pairs the calls. A second about-to-change before the change ends opens no nested
  // reset, and a DatasetChanged with no pending reset calls no endResetModel; Qt requires each end
  // to match a begin.
  if (resetting_) return;
  resetting_ = true;
  beginResetModel();
}

void ResultGridModel::DatasetChanged() {
  if (!resetting_) return;
  resetting_ = false;
  endResetModel();
}

void ResultGridModel::CurrentRecordChanged() {
  // Inside a reset the view has no rows to move to; the reset's end puts the
  // view on the current record.
  if (resetting_) return;
  emit currentRecordChanged();
}

}  // namespace qivobus
