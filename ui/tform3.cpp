#include "tform3.h"

#include <QByteArray>
#include <QUrl>
#include <QWebEngineView>

#include "right_click_filter.h"
#include "ui_tform3.h"

namespace qivobus {
namespace {

// Two paragraphs, CR LF between them, no line break at the end.
constexpr const char* kAboutText =
    "本软件为您提供全国qivo个城市的公交查询、支持线路查询，站点查询，站对站查询；"
    "是您交通出行的好帮手。\r\n"
    "使用完全免费，无任何插件，支持城市公交数据离线查询。qivo公交网真诚为你服务。";

constexpr const char* kAboutPagePath = "/bustj.php?ref=shuoming";

}  // namespace

TForm3::TForm3(std::string serviceAddress, QWidget* parent)
    : KeptPlaceDialog(parent),
      ui_(std::make_unique<Ui::TForm3>()),
      serviceAddress_(std::move(serviceAddress)) {
  ui_->setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(576, 399);
  ApplicationEvents1_ = new RightClickFilter(ui_->WebBrowser1, this);
  ApplicationEvents1_->setObjectName("ApplicationEvents1");
  connect(ui_->Button1, &QPushButton::clicked, this, &QDialog::reject);
}

TForm3::~TForm3() = default;

void TForm3::FormCreate() {
  ui_->Label1->setText(QString::fromUtf8(kAboutText));
  ApplicationEvents1_->Install();
  // The address is the service address and a fixed path, taken as it stands.
  ui_->WebBrowser1->load(
      QUrl::fromEncoded(QByteArray::fromStdString(serviceAddress_ + kAboutPagePath)));
}

}  // namespace qivobus
