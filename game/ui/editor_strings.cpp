// The level editor's rows of the strings table: every label of its windows and
// every message it puts on the screen, in English with the Chinese text beside.
// Labels stand in the templates as "@" node names; palette entries use
// "@EditorObj_" + the catalogue name. On-screen messages are plain text: the
// colour tags belong to the log lines, which stay as they are.

#include "game/ui/strings_config.h"

namespace game {
namespace {

StringsConfig Row(const char* key, const char* text, const char* zh) {
    StringsConfig row;
    row.key = key;
    row.text = text;
    row.zh = zh;
    return row;
}

}  // namespace

std::vector<StringsConfig> EditorStringRows() {
    return {
        // The main window.
        Row("@EditorLevel", "Level", "关卡"),
        Row("@EditorLoad", "Load", "加载"),
        Row("@EditorSave", "Save", "保存"),
        Row("@EditorExport", "Export", "导出"),
        Row("@EditorRange", "Range", "列表"),
        Row("@EditorLevelList", "Levels", "关卡列表"),
        Row("@EditorNudge", "Move", "平移"),
        Row("@EditorWidth", "Width", "宽度"),
        Row("@EditorDeathLine", "Death line", "死亡线"),
        Row("@EditorMenu", "Menu", "菜单"),
        Row("@EditorPlay", "Play", "试玩"),
        // The button shows the language it switches to.
        Row("@EditorLanguage", "中文", "English"),
        // The level browser.
        Row("@EditorClose", "Close", "关闭"),
        Row("@EditorChangeFolder", "Use folder", "修改路径"),
        // The property panel.
        Row("@EditorProperties", "Properties", "属性"),
        Row("@EditorGravity", "Gravity", "重力"),
        Row("@EditorCopy", "Copy", "复制"),
        Row("@EditorKeys", "Ctrl+D copy   Del delete   F find\nEsc deselect   Ctrl+Z undo",
            "Ctrl+D 复制   Del 删除\nF 定位   Esc 取消   Ctrl+Z 撤销"),
        Row("EditorMoves", "Moves", "是否可以移动"),
        Row("EditorSpeed", "Speed", "速度"),
        Row("EditorDelay", "Delay", "延迟"),
        Row("EditorLeftEnd", "Left end", "最左边"),
        Row("EditorRightEnd", "Right end", "最右边"),
        // The palette.
        Row("@EditorObj_Pillar", "Pillar", "主柱"),
        Row("@EditorObj_Block", "Block", "木块"),
        Row("@EditorObj_MetalBlock", "Metal", "铁块"),
        Row("@EditorObj_Spike", "Spikes", "尖刺"),
        Row("@EditorObj_Glass", "Glass", "玻璃"),
        Row("@EditorObj_WoodenBox", "Box", "木箱"),
        Row("@EditorObj_Coin", "Coin", "金币"),
        Row("@EditorObj_Mover", "Mover", "移动平台"),
        Row("@EditorObj_SpikeMover", "Sweeper", "移动尖刺"),
        Row("@EditorObj_Torus", "Ring", "圆环"),
        Row("@EditorObj_Fan", "Fan", "风扇"),
        Row("@EditorObj_Popup", "Pop-up", "弹出块"),
        Row("@EditorObj_Target", "Target", "靶子"),
        Row("@EditorObj_Terminus", "Finish", "终点"),
        // Messages on the screen.
        Row("EditorSaved", "Level {0} saved", "保存成功！{0}"),
        Row("EditorLoaded", "Level {0} loaded", "{0}加载成功！"),
        Row("EditorNoFile", "Level {0} has no file yet", "备份文件不存在:{0}"),
        Row("EditorNeedKey", "Type a level number first", "level key 不能为空！！"),
        Row("EditorNeedLastLevel", "Type the last level to export", "请输入一个终止ID！！"),
        Row("EditorBadKey", "Not a level number: {0}", "无效的 level key:{0}"),
        Row("EditorNotNumber", "Not a number: {0}", "不是数字:{0}"),
        Row("EditorCannotWrite", "Could not write level {0}", "无法写入:{0}"),
        Row("EditorBadDocument", "The level file is damaged; only its first objects were loaded", "关卡数据错误"),
        Row("EditorExported", "Levels exported: {0}, in {1}", "导出数据成功 {1} 导出关卡：{0}"),
        Row("EditorNothingExported", "No level files from {0} to {1}: nothing exported",
            "{0}-{1} 没有关卡文件，未导出"),
        Row("EditorExportFailed", "The export failed", "导出失败"),
        Row("EditorRangeTooLarge", "Too many levels: {0} to {1}", "关卡范围过大:{0}-{1}"),
        Row("EditorMissingFiles", "{0} of {1} levels have no file yet", "{1} 个关卡中 {0} 个备份文件不存在"),
        Row("EditorObjectLimit", "A level holds at most {0} objects", "关卡最多只能有{0}个物体"),
        Row("EditorNoHold", "The ball has nothing to pin to: put a pillar behind it (x 0, height {0})",
            "小球后面没有可以插针的物体：在它后面放一根主柱（x 0，高度 {0}）"),
        Row("EditorRefusedHold", "The ball cannot pin to the {0} behind it: put a pillar there",
            "小球后面的{0}不能插针：在那里放一根主柱"),
        Row("EditorNoFinish", "This level has no finish: it cannot be won", "关卡没有终点，无法过关"),
    };
}

}  // namespace game
