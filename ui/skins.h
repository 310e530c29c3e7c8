#pragma once

#include <QString>

namespace qivobus {

// Number of skins compiled into the program.
inline constexpr int kSkinCount = 6;

// Name under which skin index (0..kSkinCount-1) is stored: "SkinItem0" ...
// "SkinItem4", then "SkinItem7". Throws std::out_of_range for another index.
QString SkinItemName(int index);

// The style sheet stored for skin index. Throws std::out_of_range for a bad
// index, std::runtime_error when the stored item cannot be read.
QString SkinStyleSheet(int index);

// Loads skin index and applies it to the whole application, replacing the
// skin on show, and switches skinning on. Throws as SkinStyleSheet.
void SelectSkin(int index);

// Whether a skin has been selected since the program started.
bool SkinningActive();

}  // namespace qivobus
