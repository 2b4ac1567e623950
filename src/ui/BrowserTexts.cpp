#include "ui/BrowserTexts.h"

#include "ui/ProgramTitle.h"

namespace lanpo::ui {

namespace {

// One page, coloured as the client: what failed, a button that loads the page again, and the
// seconds until the browser does so itself, counted down by the page.
constexpr std::string_view kLoadFailurePage =
    "<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
    "<title>%4</title><style>"
    "html,body{margin:0;height:100%;overflow:hidden;background:#2a5a8a;color:#fff;"
    "font:14px \"微软雅黑\",\"Noto Sans CJK SC\",sans-serif;}"
    "body{display:flex;flex-direction:column;align-items:center;"
    "justify-content:center;gap:16px;}"
    ".what{font-size:16px;}"
    ".note{font-size:12px;color:#c8dcee;}"
    "a{padding:5px 26px;border:1px solid #fff;border-radius:4px;color:#fff;"
    "background:#3b70a4;text-decoration:none;}"
    "a:hover{background:#4a82b8;}"
    // The updater's news page is some 80 pixels high: the three lines fit there closer.
    "@media (max-height:120px){body{gap:4px;}.what{font-size:13px;}a{padding:1px 18px;}}"
    "</style></head><body>"
    "<div class=\"what\">%1</div><a href=\"%2\">重试</a>"
    "<div class=\"note\"><span id=\"left\">%3</span> 秒后自动重试</div>"
    "<script>let left=%3;setInterval(()=>{if(left>1)"
    "document.getElementById('left').textContent=--left;},1000);</script>"
    "</body></html>";

}  // namespace

const BrowserTexts& browserTexts() {
    static const BrowserTexts texts{
        .title = kProgramTitle,
        .ok = "确定",
        .cancel = "取消",
        .leaveQuestion = "要离开此页吗？所做的更改可能不会保存。",
        .otherSiteSays = "%1 上的网页显示：",
        .loading = "正在加载…",
        .loadFailure =
            {
                .serverError = "服务器出错（%1）",
                .badCertificate = "服务器的证书无效",
                .serverNotFound = "找不到服务器",
                .timedOut = "连接超时",
                .offline = "网络没有连接",
                .refused = "无法连接到服务器",
                .interrupted = "与服务器的连接中断了",
                .proxyFailed = "无法通过代理服务器连接",
                .otherError = "页面没有打开（错误 %1）",
                .pageEnded = "页面意外关闭了",
                .page = kLoadFailurePage,
            },
        .downloads =
            {
                .savedTitle = "已保存: %1",
                .savedText = "保存在 %1",
                .failedTitle = "下载失败: %1",
                .failedText = "文件没有保存",
                .heldTitle = "另有 %1 个下载已结束",
                .heldText = "下载的文件在 %1",
                .defaultFileName = "下载文件",
            },
    };
    return texts;
}

}  // namespace lanpo::ui
