/*
 * Holds the level list as a constant table of 100 lines, keys 1001 to 1100 in order, and expands
 * it into LevelConfig rows. MakeRows is the supplier that ConfigTable calls on the first lookup;
 * it copies the columns that vary, derives the index from the key and fills the fields that are
 * the same everywhere. The order of the lines becomes the order in which the table is iterated, so
 * a new level belongs at the place where it should appear.
 */
#include "game/shell/data/level_config.h"

#include <iterator>
#include <string>

namespace game {
namespace {

// One spreadsheet line; index, isIncise and endObj are the same rule in every row.
struct LevelRow {
    // Must be unique: ConfigTable stops its fill at the first repeated key, so a duplicate would
    // also lose every row after it. The columns are filled by position, and since this one and the
    // next have the same type, swapping them would still compile.
    const char* key;
    // Names the document a level plays. Rows 1001 to 1030 name their own key. Rows 1036 to 1060
    // name the key minus 30, so 1036 plays 1006, and rows 1066 to 1095 the key minus 65, so 1066
    // plays 1001. The five rows starting at 1031, 1061 and 1096 share one sequence: 1003, 1032,
    // 1033, 1004, 1035.
    const char* jsonIndex;
    const char* startObj;
    // Equals the scene number in the startObj path, so a scene4 floor goes with 4. The Floor/Water
    // rows have no such number and use 3.
    int decoration;
    // Zero except in the three Floor/Water rows, 1025, 1055 and 1090, which use -70. A row that
    // replays one of these documents needs the same value to match it.
    float deathHight;
};

// Levels 1031-1100 replay the documents of 1001-1035 (1031 and 1034 were never
// saved as documents: they play 1003 and 1004 on other floors).
constexpr LevelRow kRows[] = {
    {"1001", "1001", "Floor/Plane_scene1_lain_01", 1, 0.0f},
    {"1002", "1002", "Floor/Plane_scene1_lain_02", 1, 0.0f},
    {"1003", "1003", "Floor/Plane_scene1_lain_03", 1, 0.0f},
    {"1004", "1004", "Floor/Plane_scene1_lain_01", 1, 0.0f},
    {"1005", "1005", "Floor/Plane_scene1_lain_02", 1, 0.0f},
    {"1006", "1006", "Floor/Plane_scene2_lain_01", 2, 0.0f},
    {"1007", "1007", "Floor/Plane_scene2_lain_02", 2, 0.0f},
    {"1008", "1008", "Floor/Plane_scene2_lain_03", 2, 0.0f},
    {"1009", "1009", "Floor/Plane_scene2_lain_01", 2, 0.0f},
    {"1010", "1010", "Floor/Plane_scene2_lain_02", 2, 0.0f},
    {"1011", "1011", "Floor/Plane_scene3_lain_01", 3, 0.0f},
    {"1012", "1012", "Floor/Plane_scene3_lain_02", 3, 0.0f},
    {"1013", "1013", "Floor/Plane_scene3_lain_03", 3, 0.0f},
    {"1014", "1014", "Floor/Plane_scene3_lain_01", 3, 0.0f},
    {"1015", "1015", "Floor/Plane_scene3_lain_02", 3, 0.0f},
    {"1016", "1016", "Floor/Plane_scene4_lain_01", 4, 0.0f},
    {"1017", "1017", "Floor/Plane_scene4_lain_02", 4, 0.0f},
    {"1018", "1018", "Floor/Plane_scene4_lain_03", 4, 0.0f},
    {"1019", "1019", "Floor/Plane_scene4_lain_01", 4, 0.0f},
    {"1020", "1020", "Floor/Plane_scene4_lain_02", 4, 0.0f},
    {"1021", "1021", "Floor/Plane_scene3_lain_01", 3, 0.0f},
    {"1022", "1022", "Floor/Plane_scene3_lain_02", 3, 0.0f},
    {"1023", "1023", "Floor/Plane_scene3_lain_03", 3, 0.0f},
    {"1024", "1024", "Floor/Plane_scene3_lain_01", 3, 0.0f},
    {"1025", "1025", "Floor/Water", 3, -70.0f},
    {"1026", "1026", "Floor/Plane_scene6_lain_02", 6, 0.0f},
    {"1027", "1027", "Floor/Plane_scene6_lain_01", 6, 0.0f},
    {"1028", "1028", "Floor/Plane_scene6_lain_03", 6, 0.0f},
    {"1029", "1029", "Floor/Plane_scene6_lain_01", 6, 0.0f},
    {"1030", "1030", "Floor/Plane_scene6_lain_02", 6, 0.0f},
    {"1031", "1003", "Floor/Plane_scene1_lain_01", 1, 0.0f},
    {"1032", "1032", "Floor/Plane_scene1_lain_03", 1, 0.0f},
    {"1033", "1033", "Floor/Plane_scene1_lain_02", 1, 0.0f},
    {"1034", "1004", "Floor/Plane_scene1_lain_01", 1, 0.0f},
    {"1035", "1035", "Floor/Plane_scene1_lain_03", 1, 0.0f},
    {"1036", "1006", "Floor/Plane_scene2_lain_01", 2, 0.0f},
    {"1037", "1007", "Floor/Plane_scene2_lain_02", 2, 0.0f},
    {"1038", "1008", "Floor/Plane_scene2_lain_03", 2, 0.0f},
    {"1039", "1009", "Floor/Plane_scene2_lain_01", 2, 0.0f},
    {"1040", "1010", "Floor/Plane_scene2_lain_02", 2, 0.0f},
    {"1041", "1011", "Floor/Plane_scene3_lain_01", 3, 0.0f},
    {"1042", "1012", "Floor/Plane_scene3_lain_02", 3, 0.0f},
    {"1043", "1013", "Floor/Plane_scene3_lain_03", 3, 0.0f},
    {"1044", "1014", "Floor/Plane_scene3_lain_01", 3, 0.0f},
    {"1045", "1015", "Floor/Plane_scene3_lain_02", 3, 0.0f},
    {"1046", "1016", "Floor/Plane_scene4_lain_01", 4, 0.0f},
    {"1047", "1017", "Floor/Plane_scene4_lain_02", 4, 0.0f},
    {"1048", "1018", "Floor/Plane_scene4_lain_03", 4, 0.0f},
    {"1049", "1019", "Floor/Plane_scene4_lain_01", 4, 0.0f},
    {"1050", "1020", "Floor/Plane_scene4_lain_02", 4, 0.0f},
    {"1051", "1021", "Floor/Plane_scene3_lain_01", 3, 0.0f},
    {"1052", "1022", "Floor/Plane_scene3_lain_02", 3, 0.0f},
    {"1053", "1023", "Floor/Plane_scene3_lain_03", 3, 0.0f},
    {"1054", "1024", "Floor/Plane_scene3_lain_01", 3, 0.0f},
    {"1055", "1025", "Floor/Water", 3, -70.0f},
    {"1056", "1026", "Floor/Plane_scene6_lain_02", 6, 0.0f},
    {"1057", "1027", "Floor/Plane_scene6_lain_01", 6, 0.0f},
    {"1058", "1028", "Floor/Plane_scene6_lain_03", 6, 0.0f},
    {"1059", "1029", "Floor/Plane_scene6_lain_01", 6, 0.0f},
    {"1060", "1030", "Floor/Plane_scene6_lain_02", 6, 0.0f},
    {"1061", "1003", "Floor/Plane_scene1_lain_01", 1, 0.0f},
    {"1062", "1032", "Floor/Plane_scene1_lain_03", 1, 0.0f},
    {"1063", "1033", "Floor/Plane_scene1_lain_02", 1, 0.0f},
    {"1064", "1004", "Floor/Plane_scene1_lain_01", 1, 0.0f},
    {"1065", "1035", "Floor/Plane_scene1_lain_03", 1, 0.0f},
    {"1066", "1001", "Floor/Plane_scene1_lain_01", 1, 0.0f},
    {"1067", "1002", "Floor/Plane_scene1_lain_02", 1, 0.0f},
    {"1068", "1003", "Floor/Plane_scene1_lain_03", 1, 0.0f},
    {"1069", "1004", "Floor/Plane_scene1_lain_01", 1, 0.0f},
    {"1070", "1005", "Floor/Plane_scene1_lain_02", 1, 0.0f},
    {"1071", "1006", "Floor/Plane_scene2_lain_01", 2, 0.0f},
    {"1072", "1007", "Floor/Plane_scene2_lain_02", 2, 0.0f},
    {"1073", "1008", "Floor/Plane_scene2_lain_03", 2, 0.0f},
    {"1074", "1009", "Floor/Plane_scene2_lain_01", 2, 0.0f},
    {"1075", "1010", "Floor/Plane_scene2_lain_02", 2, 0.0f},
    {"1076", "1011", "Floor/Plane_scene3_lain_01", 3, 0.0f},
    {"1077", "1012", "Floor/Plane_scene3_lain_02", 3, 0.0f},
    {"1078", "1013", "Floor/Plane_scene3_lain_03", 3, 0.0f},
    {"1079", "1014", "Floor/Plane_scene3_lain_01", 3, 0.0f},
    {"1080", "1015", "Floor/Plane_scene3_lain_02", 3, 0.0f},
    {"1081", "1016", "Floor/Plane_scene4_lain_01", 4, 0.0f},
    {"1082", "1017", "Floor/Plane_scene4_lain_02", 4, 0.0f},
    {"1083", "1018", "Floor/Plane_scene4_lain_03", 4, 0.0f},
    {"1084", "1019", "Floor/Plane_scene4_lain_01", 4, 0.0f},
    {"1085", "1020", "Floor/Plane_scene4_lain_02", 4, 0.0f},
    {"1086", "1021", "Floor/Plane_scene3_lain_01", 3, 0.0f},
    {"1087", "1022", "Floor/Plane_scene3_lain_02", 3, 0.0f},
    {"1088", "1023", "Floor/Plane_scene3_lain_03", 3, 0.0f},
    {"1089", "1024", "Floor/Plane_scene3_lain_01", 3, 0.0f},
    {"1090", "1025", "Floor/Water", 3, -70.0f},
    {"1091", "1026", "Floor/Plane_scene6_lain_02", 6, 0.0f},
    {"1092", "1027", "Floor/Plane_scene6_lain_01", 6, 0.0f},
    {"1093", "1028", "Floor/Plane_scene6_lain_03", 6, 0.0f},
    {"1094", "1029", "Floor/Plane_scene6_lain_01", 6, 0.0f},
    {"1095", "1030", "Floor/Plane_scene6_lain_02", 6, 0.0f},
    {"1096", "1003", "Floor/Plane_scene1_lain_01", 1, 0.0f},
    {"1097", "1032", "Floor/Plane_scene1_lain_03", 1, 0.0f},
    {"1098", "1033", "Floor/Plane_scene1_lain_02", 1, 0.0f},
    {"1099", "1004", "Floor/Plane_scene1_lain_01", 1, 0.0f},
    {"1100", "1035", "Floor/Plane_scene1_lain_03", 1, 0.0f},
};

}  // namespace

// Builds a fresh list on each call and keeps no copy. ConfigTable moves the rows out of it into
// its own storage, so pointers into this vector should not be kept.
std::vector<LevelConfig> LevelConfig::MakeRows() {
    std::vector<LevelConfig> rows;
    rows.reserve(std::size(kRows));
    for (const LevelRow& source : kRows) {
        LevelConfig row;
        row.key = source.key;
        row.jsonIndex = source.jsonIndex;
        // Turns the key into a level number counted from 1: "1001" gives 1 and "1100" gives 100.
        // The key must start with a number, because std::stoi throws otherwise. ConfigTable marks
        // itself filled before calling MakeRows, so after such a throw later lookups would find an
        // empty table.
        row.index = std::stoi(row.key) - 1000;
        row.isIncise = false;
        row.deathHight = source.deathHight;
        row.startObj = source.startObj;
        row.endObj = "";
        row.decoration = source.decoration;
        // The move leaves `row` spent, which is fine because each pass starts with a new one.
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace game
