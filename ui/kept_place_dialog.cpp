#include "kept_place_dialog.h"

namespace qivobus {

void KeptPlaceDialog::setVisible(bool visible) {
  if (visible && !isVisible() && placed_) {
    // An explicit move keeps the dialog from centring itself again.
    move(lastPosition_);
  } else if (!visible && isVisible()) {
    lastPosition_ = pos();
    placed_ = true;
  }
  QDialog::setVisible(visible);
}

}  // namespace qivobus
