// Saves pictures of the three windows in every skin, for looking over the
// skins by eye. Run it under xvfb-run, with the output folder as its
// argument, in a folder holding the demo data file
// (busdata build --sources data --city 810000 --output doraver.fre), whose
// names and stations it uses. Each skin gives
//   skinN-main.png       the main window after start-up
//   skinN-stations.png   station-to-station mode after a search
//   skinN-popup.png      the detail text's popup menu open
//   skinN-skinmenu.png   the skin submenu open
//   skinN-find.png       the grid's find dialog
//   skinN-warning.png    a warning box over the main window
//   skinN-provinces.png  the city chooser with its province list open
//   skinN-cities.png     the city chooser with a province's city list open
//   skinN-chooser.png    the city chooser closed on a city name too long
//                        for its list
//   skinN-about.png      the About window (the page is the browser's error
//                        page: nothing listens at the address it is given)
// The pictures are taken from the screen, so menus and drop-down lists show
// over their windows as they would on a desktop.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <exception>
#include <iostream>
#include <memory>
#include <vector>

#include "core_settings.h"
#include "data_file.h"
#include "pass_phrase_config.h"
#include "skins.h"
#include "sqlite_database.h"
#include "tform1.h"
#include "tform2.h"
#include "tform3.h"

namespace {

using namespace qivobus;

// Lets the windows paint (and the web view load its error page).
void Settle(int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < milliseconds) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
  }
}

QRect Frame(const QWidget* window) { return window->frameGeometry(); }

// Saves what the screen shows inside the union of the given widgets' frames.
void SaveScreen(const QString& path, const std::vector<const QWidget*>& widgets) {
  Settle(250);
  QRect area;
  for (const QWidget* widget : widgets) {
    if (widget != nullptr && widget->isVisible()) area = area.united(Frame(widget));
  }
  QScreen* screen = QGuiApplication::primaryScreen();
  const QPixmap shot = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
  if (!shot.save(path)) throw std::runtime_error("cannot write " + path.toStdString());
  std::cout << path.toStdString() << '\n';
}

template <class T>
T* Find(QObject* parent, const char* name) {
  T* found = parent->findChild<T*>(QString::fromLatin1(name));
  if (found == nullptr) throw std::runtime_error(std::string("no control named ") + name);
  return found;
}

int ProvinceIndex(QComboBox* provinces, const QString& name) {
  const int index = provinces->findText(name);
  if (index < 0) throw std::runtime_error("the data file has no province " + name.toStdString());
  return index;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  if (argc != 2) {
    std::cerr << "usage: qivobus_skin_gallery <output folder>\n";
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  if (!out.exists()) {
    std::cerr << "qivobus_skin_gallery: no folder " << argv[1] << '\n';
    return 2;
  }
  try {
    SetKeyDerivationIterations(DataFileKdfIterations());
    CoreSettings settings;
    settings.dataFile.passPhrase = ReadPassPhrase(DefaultConfigPath());
    // Nothing listens on the discard port: the About page fails at once.
    settings.serviceAddress = "http://127.0.0.1:9";

    TForm1 form1(settings, nullptr);
    form1.FormCreate();
    TForm2 form2(form1.Logic(), settings.dataFile, &form1);
    form2.FormCreate();
    TForm3 form3(settings.serviceAddress, &form1);
    form3.FormCreate();
    form1.SetForm2(&form2);
    form1.SetForm3(&form3);
    form1.show();
    Settle(500);

    const auto name = [&out](int skin, const char* scene) {
      return out.filePath(QStringLiteral("skin%1-%2.png").arg(skin + 1).arg(QLatin1String(scene)));
    };

    for (int skin = 0; skin < kSkinCount; ++skin) {
      SelectSkin(skin);
      Find<QAction>(&form1, "N2")->trigger();
      form1.Logic().Button200Click();
      SaveScreen(name(skin, "main"), {&form1});

      Find<QAction>(&form1, "N4")->trigger();
      Find<QLineEdit>(&form1, "q1")->setText(QStringLiteral("尖沙咀"));
      Find<QLineEdit>(&form1, "q2")->setText(QStringLiteral("旺角"));
      Find<QPushButton>(&form1, "Button1")->click();
      SaveScreen(name(skin, "stations"), {&form1});

      QLabel* details = Find<QLabel>(&form1, "xxxx");
      QMenu* popup = Find<QMenu>(&form1, "PopupMenu1");
      popup->popup(details->mapToGlobal(QPoint(60, 40)));
      SaveScreen(name(skin, "popup"), {&form1, popup});
      popup->hide();

      QMenu* skins = Find<QMenu>(&form1, "N6");
      form1.menuBar()->setActiveAction(skins->menuAction());
      SaveScreen(name(skin, "skinmenu"), {&form1, skins});
      skins->hide();
      Settle(100);

      QWidget* grid = Find<QWidget>(&form1, "DBGridEh1");
      grid->setFocus();
      QKeyEvent findKey(QEvent::KeyPress, Qt::Key_F, Qt::ControlModifier);
      QApplication::sendEvent(grid, &findKey);
      QWidget* find = Find<QWidget>(&form1, "FindDialog");
      SaveScreen(name(skin, "find"), {&form1, find});
      find->hide();

      {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"),
                        QStringLiteral("没有找到相关的公交线路"), QMessageBox::Ok, &form1);
        box.show();
        SaveScreen(name(skin, "warning"), {&form1, &box});
      }

      QComboBox* provinces = Find<QComboBox>(&form2, "ComboBox1");
      QComboBox* cities = Find<QComboBox>(&form2, "ComboBox2");
      form2.show();
      provinces->setCurrentIndex(ProvinceIndex(provinces, QStringLiteral("新疆维吾尔自治区")));
      provinces->showPopup();
      SaveScreen(name(skin, "provinces"), {&form2, provinces->view()->window()});
      provinces->hidePopup();
      cities->setCurrentIndex(cities->findText(QStringLiteral("博尔塔拉蒙古自治州")));
      cities->showPopup();
      SaveScreen(name(skin, "cities"), {&form2, cities->view()->window()});
      cities->hidePopup();
      cities->setCurrentIndex(cities->findText(QStringLiteral("克孜勒苏柯尔克孜自治州")));
      SaveScreen(name(skin, "chooser"), {&form2});
      form2.hide();

      form3.show();
      Settle(skin == 0 ? 3000 : 500);
      SaveScreen(name(skin, "about"), {&form3});
      form3.hide();
    }
  } catch (const std::exception& e) {
    std::cerr << "qivobus_skin_gallery: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
