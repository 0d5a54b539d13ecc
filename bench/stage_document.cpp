/*
 * Builds the JSON text of a level from string fragments: a pillar, then the inner records climbing
 * in equal steps, then the finish. The fragments carry their own commas and braces, and an entry
 * of the type table is only the tail of a record, so the loop puts a position in front of it and
 * closes it. Nothing here is random, so the same count gives the same text.
 */
#include "bench/stage_document.h"

#include <algorithm>

namespace bench {
namespace {

constexpr float kSpacing = 4;
constexpr float kFirstY = 8;

// One record per type, as the sample levels write them, without the position.
constexpr const char* kTypes[] = {
    R"("sx":2.6,"sy":1,"sz":1,"rx":0,"ry":0,"rz":0,"isGravity":0,"type":"Block")",
    R"("sx":1,"sy":1,"sz":1,"rx":0,"ry":0,"rz":0,"isGravity":0,"type":"Coin","isMove":1,"delay":0,"moveSpeed":1.5,"start":-2,"end":2)",
    R"("sx":2.6,"sy":1,"sz":1,"rx":0,"ry":0,"rz":0,"isGravity":0,"type":"MetalBlock")",
    R"("sx":1,"sy":1,"sz":1,"rx":0,"ry":0,"rz":0,"isGravity":0,"type":"Torus","isMove":1,"delay":0,"moveSpeed":1,"start":-1.5,"end":1.5)",
    R"("sx":4,"sy":0.6,"sz":1,"rx":0,"ry":0,"rz":0,"isGravity":0,"type":"Glass")",
    R"("sx":2.5,"sy":0.8,"sz":1,"rx":0,"ry":0,"rz":0,"isGravity":0,"type":"Mover","isMove":1,"delay":1,"moveSpeed":2,"start":-3,"end":3)",
    R"("sx":1,"sy":1,"sz":1,"rx":0,"ry":0,"rz":0,"isGravity":0,"type":"Target")",
    R"("sx":2.6,"sy":1,"sz":1,"rx":0,"ry":0,"rz":0,"isGravity":0,"type":"Spike")",
    R"("sx":1,"sy":1,"sz":1,"rx":0,"ry":0,"rz":0,"isGravity":0,"type":"Fan","speed":38)",
    R"("sx":3,"sy":1,"sz":1,"rx":0,"ry":0,"rz":0,"isGravity":0,"type":"Popup")",
    R"("sx":2.6,"sy":1,"sz":1,"rx":0,"ry":0,"rz":0,"isGravity":0,"type":"WoodenBox")",
    R"("sx":2.5,"sy":0.8,"sz":1,"rx":0,"ry":0,"rz":0,"isGravity":0,"type":"SpikeMover","isMove":1,"delay":2.2,"moveSpeed":2,"start":-3,"end":3)",
};
constexpr float kLanes[] = {-2.5f, 0, 2.5f};

// std::to_string writes six decimals: "2.500000" is trimmed to "2.5", while "8.000000" becomes
// "8." and then drops its point, which JSON does not allow at the end of a number. The point also
// stops the trimming, so 100 keeps its zeros.
std::string Number(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

std::string SyntheticLevelDocument(int objects) {
    // Counts below 2 give the pillar and the finish alone. For 50 there are 48 inner records from
    // y 8 to 196, the finish at 200 and a pillar 208 tall.
    const int inner = std::max(objects, 2) - 2;
    const float finishY = kFirstY + kSpacing * static_cast<float>(inner);
    const float height = finishY + 8;
    std::string doc = R"({"ObjWidth":"1","RefreshDeathLine":"False","root":[)";
    doc += R"({"sx":2,"sy":)" + Number(height) + R"(,"sz":1,"rx":0,"ry":0,"rz":0,"px":0,"py":)" + Number(height / 2) +
           R"(,"pz":0,"isGravity":0,"type":"Pillar"})";
    for (int i = 0; i < inner; ++i) {
        // Lanes repeat every 3 records and types every 12, so a type keeps its lane at every level
        // size.
        const float x = kLanes[i % 3];
        const float y = kFirstY + kSpacing * static_cast<float>(i);
        doc += R"(,{"px":)" + Number(x) + R"(,"py":)" + Number(y) + R"(,"pz":-1,)" +
               kTypes[static_cast<size_t>(i) % std::size(kTypes)] + "}";
    }
    doc += R"(,{"sx":1,"sy":1,"sz":1,"rx":0,"ry":0,"rz":0,"px":0,"py":)" + Number(finishY) +
           R"(,"pz":-1.5,"isGravity":0,"type":"Terminus"}]})";
    return doc;
}

}  // namespace bench
