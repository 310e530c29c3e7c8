#include "skins.h"

#include <QApplication>
#include <QFile>
#include <array>
#include <stdexcept>
#include <string>

// The skins live in a static library: nothing else references their resource
// object, so it is pulled in and registered explicitly.
static void RegisterSkinResources() {
  static const bool registered = [] {
    Q_INIT_RESOURCE(skins);
    return true;
  }();
  (void)registered;
}

namespace qivobus {

namespace {

// The names skip 5 and 6: the sixth skin is stored as "SkinItem7".
constexpr std::array<const char*, kSkinCount> kItemNames = {"SkinItem0", "SkinItem1", "SkinItem2",
                                                            "SkinItem3", "SkinItem4", "SkinItem7"};

bool skinningActive = false;

}  // namespace

QString SkinItemName(int index) {
  if (index < 0 || index >= kSkinCount) {
    throw std::out_of_range("skin index " + std::to_string(index) + " is out of range");
  }
  return QString::fromLatin1(kItemNames[static_cast<std::size_t>(index)]);
}

QString SkinStyleSheet(int index) {
  RegisterSkinResources();
  QFile file(QStringLiteral(":/skins/") + SkinItemName(index));
  if (!file.open(QIODevice::ReadOnly)) {
    throw std::runtime_error("cannot read skin " + SkinItemName(index).toStdString());
  }
  return QString::fromUtf8(file.readAll());
}

void SelectSkin(int index) {
  qApp->setStyleSheet(SkinStyleSheet(index));
  skinningActive = true;
}

bool SkinningActive() { return skinningActive; }

}  // namespace qivobus
