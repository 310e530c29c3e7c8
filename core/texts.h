#pragma once

#include <string>

namespace qivobus::texts {

// The program's own fixed texts as GBK bytes, converted once on first use.
const std::string& CurrentCityPrefix();            // "当前城市: "
const std::string& TwoIdeographicSpaces();         // "　　"
const std::string& DownDirectionLabel();           // "下行:　　"
const std::string& ResultCaptionPrefix();          // "查询结果: "
const std::string& ResultCaptionSuffix();          // "条公交"
const std::string& NothingFoundWarning();          // "查询方式或输入内容是否有误?"
const std::string& CopyConfirmation();             // "已经成功复制到剪贴板！"
const std::string& DefaultCityName();              // "北京"
const std::string& LineModeCaption();              // "线路查询:"
const std::string& StationModeCaption();           // "站点查询:"
const std::string& StationToStationModeCaption();  // "站站查询:"
const std::string& LineFieldName();                // "线路"
const std::string& RouteFieldName();               // "始发-->终点站"
const std::string& RemarksFieldName();             // "备注"

}  // namespace qivobus::texts
