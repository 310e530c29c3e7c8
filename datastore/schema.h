#pragma once

namespace qivobus {

class TSQLiteDatabase;

// Creates the four tables of the data file and their indexes in an empty
// database. The program itself only reads them (and writes the settings row).
// Throws ESQLiteException.
void CreateSchema(TSQLiteDatabase& db);

}  // namespace qivobus
