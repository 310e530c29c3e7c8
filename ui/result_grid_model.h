#pragma once

#include <QAbstractTableModel>

#include "result_dataset.h"

namespace qivobus {

// Read-only table over the result dataset: one row per saved record, one
// column per field, titled with the field's name. It follows every change of
// the dataset by a model reset.
class ResultGridModel : public QAbstractTableModel, private ResultDatasetObserver {
  Q_OBJECT

 public:
  explicit ResultGridModel(ResultDataset& dataset, QObject* parent = nullptr);
  ~ResultGridModel() override;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // Display width of a column in characters: its field's size.
  int ColumnChars(int column) const;

 signals:
  // The dataset's current record moved (RecNo() tells where).
  void currentRecordChanged();

 private:
  void DatasetAboutToChange() override;
  void DatasetChanged() override;
  void CurrentRecordChanged() override;

  ResultDataset& dataset_;
  bool resetting_ = false;
};

}  // namespace qivobus
