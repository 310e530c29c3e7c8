/*
 * Holds the program's fixed interface texts. Each one is a function that returns a GBK string,
 * built once from UTF-8 source text and kept for the life of the program.
 */
#include "texts.h"

#include "gbk.h"

// Each text is written here in UTF-8 and converted to GBK once, on first use.
namespace qivobus::texts {

const std::string& CurrentCityPrefix() {
  // A function-local static is initialised on the first call only, and that initialisation is
  // thread-safe. So every caller shares one converted string, and the returned reference stays
  // valid.
  static const std::string text = Utf8ToGbk("当前城市: ");
  return text;
}

const std::string& TwoIdeographicSpaces() {
  static const std::string text = Utf8ToGbk("　　");
  return text;
}

const std::string& DownDirectionLabel() {
  static const std::string text = Utf8ToGbk("下行:　　");
  return text;
}

const std::string& ResultCaptionPrefix() {
  static const std::string text = Utf8ToGbk("查询结果: ");
  return text;
}

const std::string& ResultCaptionSuffix() {
  static const std::string text = Utf8ToGbk("条公交");
  return text;
}

const std::string& NothingFoundWarning() {
  static const std::string text = Utf8ToGbk("查询方式或输入内容是否有误?");
  return text;
}

const std::string& CopyConfirmation() {
  static const std::string text = Utf8ToGbk("已经成功复制到剪贴板！");
  return text;
}

const std::string& DefaultCityName() {
  static const std::string text = Utf8ToGbk("北京");
  return text;
}

const std::string& LineModeCaption() {
  static const std::string text = Utf8ToGbk("线路查询:");
  return text;
}

const std::string& StationModeCaption() {
  static const std::string text = Utf8ToGbk("站点查询:");
  return text;
}

const std::string& StationToStationModeCaption() {
  static const std::string text = Utf8ToGbk("站站查询:");
  return text;
}

const std::string& LineFieldName() {
  static const std::string text = Utf8ToGbk("线路");
  return text;
}

const std::string& RouteFieldName() {
  // The ASCII hyphens and arrow keep their bytes under conversion, since GBK encodes ASCII as
  // itself.
  static const std::string text = Utf8ToGbk("始发-->终点站");
  return text;
}

const std::string& RemarksFieldName() {
  static const std::string text = Utf8ToGbk("备注");
  return text;
}

}  // namespace qivobus::texts
