/*
 * Builds or takes a level's live objects, measures their colliders relative to the object parent,
 * and turns each broken expectation into a LevelProblem. CheckLevelDocument reads the text into a
 * scratch stage and hands the built objects to CheckLevelObjects. That one measures the objects
 * one by one, runs the z check their kind calls for, and then compares the whole set for overlaps
 * and for a reachable finish. The figures come from LevelCheckRules, so the checks themselves read
 * no tuning. GameLevelCheckRules fills them from the game's settings, including a simulated full
 * launch.
 */
#include "game/world/level_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <optional>

#include "engine/assets/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/shell/data/player_base_setting.h"
#include "game/world/base_stage.h"
#include "game/world/entities_factory.h"
#include "game/world/level_document.h"
#include "game/world/objects/move_obj.h"
#include "game/world/objects/winnower.h"
#include "game/world/objects/wooden_box.h"
#include "game/world/world_links.h"

namespace game {

namespace {

constexpr const char* kMainScenePath = "Scenes/MainScene";
// Faces that meet exactly count as meeting, however the floats round.
constexpr float kEdgeSlack = 1e-3f;

// Chooses between CheckBallPlane and CheckPinReach for a kind. PinRay also makes a kind a
// candidate launch surface in CheckFinishReach.
enum class Promise {
    BallBody,  ///< the ball's body must touch it
    PinRay,    ///< the pin's ray must reach it
};

// The role opens a message and is followed by ", but ...", so it has to read as a complete clause
// without a full stop.
struct KindRule {
    const char* type;
    Promise promise;
    const char* role;  ///< what the kind does in play, for the messages
};

// Every kind of the catalogue and what it is for. A new kind needs a line here.
constexpr KindRule kKindRules[] = {
    {"Glass", Promise::BallBody, "the ball must strike the pane"},
    {"Coin", Promise::BallBody, "the ball must pick the coin up"},
    {"Torus", Promise::BallBody, "the ball must pass through the ring"},
    {"Popup", Promise::BallBody, "the ball must rise through the block"},
    {"Terminus", Promise::BallBody, "the ball must enter the finish"},
    {"Pillar", Promise::PinRay, "the pin must hold in it"},
    {"Block", Promise::PinRay, "the pin must hold in it"},
    {"Mover", Promise::PinRay, "the pin must hold in it"},
    {"Fan", Promise::PinRay, "the pin must hold in it"},
    {"Target", Promise::PinRay, "the pin must hit the rings"},
    {"WoodenBox", Promise::PinRay, "the pin must break the box"},
    {"MetalBlock", Promise::PinRay, "the pin must glance off it"},
    {"Spike", Promise::PinRay, "the pin must meet the spikes"},
    {"SpikeMover", Promise::PinRay, "the pin must meet the spikes"},
};

// Needs an exact match of the name. Null is not an error here: CheckLevelObjects reports the kind
// as having no rule.
const KindRule* RuleOf(const std::string& type) {
    for (const KindRule& rule : kKindRules) {
        if (type == rule.type) return &rule;
    }
    return nullptr;
}

struct Range {
    float lo = 0, hi = 0;
};

// One collider's box, relative to the object parent. The z checks and the height of a launch
// surface use the starting box; overlaps and the test for standing under the finish use the swept
// one.
struct Shape {
    eng::Vec3 min{0}, max{0};            ///< where the collider is at the start
    eng::Vec3 sweptMin{0}, sweptMax{0};  ///< everywhere it goes (movers, fans)
    bool solid = false;
    bool rayLayer = false;  ///< on the layer the pin's ray sees
    bool atStart = true;    ///< switched on from the start (a pop-up's shelf comes later)
};

// One object with its colliders. The index is the document's record number, which can differ from
// the position in the measured list because unbuilt records are left out of it. The object is
// borrowed and must outlive the check.
struct Measured {
    int index = -1;
    BaseObj* obj = nullptr;
    std::string type;
    const KindRule* rule = nullptr;
    std::vector<Shape> shapes;
};

// Rounds to two decimals and trims: 2.50 becomes "2.5", 3.00 becomes "3", and -0.001 goes through
// "-0.00" and "-0" to "0". The decimal point stops the trimming, so 10.00 keeps the zero of its
// ten.
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

std::string Span(float lo, float hi) { return Number(lo) + " to " + Number(hi); }

// Where a mover's x goes (the object's own x, and its path with one step beyond
// either end, as it turns only after passing them) and a fan's turn, as offsets
// to its colliders' bounds at the start.
void Sweep(const BaseObj& obj, const eng::Vec3& origin, Shape& shape) {
    shape.sweptMin = shape.min;
    shape.sweptMax = shape.max;
    // Brought into the same parent-relative frame as the shape's bounds, so the two can be
    // subtracted below.
    const eng::Vec3 at = obj.GetTransform()->Position() - origin;
    if (const auto* mover = dynamic_cast<const MoveObj*>(&obj); mover && mover->isMove) {
        const float step = std::abs(mover->moveSpeed) * eng::Time::FixedDeltaTime();
        // The mover's start and end are compared with its world x, and the origin is taken off
        // afterwards. With start -2, end 3, the object and origin at 0, speed 5 and a step of 0.02
        // s, the path runs from -2.1 to 3.1, so a collider from -0.5 to 0.5 sweeps -2.6 to 3.6.
        const float lo = std::min({mover->start, mover->end, at.x + origin.x}) - origin.x - step;
        const float hi = std::max({mover->start, mover->end, at.x + origin.x}) - origin.x + step;
        shape.sweptMin.x += std::min(0.0f, lo - at.x);
        shape.sweptMax.x += std::max(0.0f, hi - at.x);
    } else if (const auto* fan = dynamic_cast<const Winnower*>(&obj); fan && fan->speed != 0) {
        // The fan turns about its z axis: its colliders sweep a disc around it.
        float reach = 0;
        // The farthest corner of the bounds sets the radius. Bounds reaching 1 sideways and 0.5 up
        // and down from the axis give a reach of about 1.12.
        for (float x : {shape.min.x, shape.max.x}) {
            for (float y : {shape.min.y, shape.max.y}) reach = std::max(reach, std::hypot(x - at.x, y - at.y));
        }
        // The square around the disc replaces the starting bounds in x and y. It still contains
        // them, because no corner lies farther from the axis than the reach.
        shape.sweptMin.x = at.x - reach;
        shape.sweptMax.x = at.x + reach;
        shape.sweptMin.y = at.y - reach;
        shape.sweptMax.y = at.y + reach;
    }
}

Measured Measure(int index, BaseObj* obj, const eng::Vec3& origin) {
    Measured m;
    m.index = index;
    m.obj = obj;
    // A record that could not be built carries its index alone; CheckLevelObjects reports it and
    // goes no further with it.
    if (!obj) return m;
    // The kind is read from the node's name, which EntitiesFactory sets to the catalogue name, so
    // a renamed node would be judged by another rule or by none.
    m.type = level_doc::TypeNameOf(obj->GetSceneObject()->Name());
    m.rule = RuleOf(m.type);
    std::vector<eng::Collider*> colliders;
    // Inactive ones too: a pop-up block's solid is switched on when it rises.
    obj->GetSceneObject()->GetComponentsInChildren<eng::Collider>(colliders, true);
    for (eng::Collider* collider : colliders) {
        const eng::Bounds bounds = collider->GetBounds();
        Shape shape;
        shape.min = bounds.Min() - origin;
        shape.max = bounds.Max() - origin;
        shape.solid = !collider->IsTrigger();
        shape.rayLayer = collider->GetSceneObject()->Layer() == eng::kDefaultLayer;
        shape.atStart = collider->GetSceneObject()->ActiveInHierarchy();
        Sweep(*obj, origin, shape);
        m.shapes.push_back(shape);
    }
    return m;
}

std::string Name(const Measured& m) { return "object " + std::to_string(m.index) + " (" + m.type + ")"; }

// One collider touching the ball's depth is enough, and triggers count as well as solids. With the
// plane at -6 and radius 0.5 the ball fills z -6.5 to -5.5, so a pane from -5.4 to -5 fails. Needs
// a non-null rule, as does CheckPinReach.
void CheckBallPlane(const Measured& m, const LevelCheckRules& rules, std::vector<LevelProblem>& out) {
    const float lo = rules.ballPlaneZ - rules.ballRadius;
    const float hi = rules.ballPlaneZ + rules.ballRadius;
    std::optional<Range> nearest;
    for (const Shape& s : m.shapes) {
        if (s.min.z <= hi + kEdgeSlack && s.max.z >= lo - kEdgeSlack) return;
        // Picks the collider to quote in the message, by the distance of its near face from the
        // ball's plane; it has no say in whether the object passes.
        if (!nearest || std::abs(s.min.z - rules.ballPlaneZ) < std::abs(nearest->lo - rules.ballPlaneZ)) {
            nearest = Range{s.min.z, s.max.z};
        }
    }
    std::string text = std::string(m.rule->role) + ", but ";
    text += nearest ? "its collider spans z " + Span(nearest->lo, nearest->hi) + ", out of the ball's body (z " +
                          Span(lo, hi) + "): the ball passes it by"
                    : "it has no collider";
    out.push_back({m.index, m.type, text});
}

// Judges the nearest solid face on the ray's layer, even if other colliders lie at a good depth.
// With the default figures that face must lie between z -5.5 and 4: one at -5.6 is struck by the
// ball, one at 4.2 is out of the ray's reach.
void CheckPinReach(const Measured& m, const LevelCheckRules& rules, std::vector<LevelProblem>& out) {
    const float back = rules.ballPlaneZ + rules.ballRadius;
    const float rayEnd = rules.ballPlaneZ + rules.fixingRay;
    std::optional<float> near;
    for (const Shape& s : m.shapes) {
        if (s.solid && s.rayLayer && (!near || s.min.z < *near)) near = s.min.z;
    }
    if (!near) {
        out.push_back(
            {m.index, m.type, std::string(m.rule->role) + ", but it has no solid collider the pin's ray can hit"});
    } else if (*near < back - kEdgeSlack) {
        out.push_back({m.index, m.type,
                       std::string(m.rule->role) + ", but its near face at z " + Number(*near) +
                           " stands in the ball's body (the ball's back is at z " + Number(back) +
                           "): the ball strikes it instead"});
    } else if (*near > rayEnd + kEdgeSlack) {
        out.push_back({m.index, m.type,
                       std::string(m.rule->role) + ", but its near face at z " + Number(*near) +
                           " is beyond the pin's reach (z " + Number(rayEnd) + ")"});
    }
}

// The depth is the smallest overlap of the three axes. Boxes sharing 0.5 in x, 1 in y and 0.02 in
// z overlap by 0.02, which the default tolerance lets pass. A gap on any axis makes the result
// negative.
float Overlap(const Shape& a, const Shape& b) {
    float depth = 1e30f;
    for (int axis = 0; axis < 3; ++axis) {
        depth = std::min(depth,
                         std::min(a.sweptMax[axis], b.sweptMax[axis]) - std::max(a.sweptMin[axis], b.sweptMin[axis]));
    }
    return depth;
}

// Visits each pair of objects once and reports it on the earlier one, naming the later. Colliders
// of the same object are not compared with each other.
void CheckOverlaps(const std::vector<Measured>& all, const LevelCheckRules& rules, std::vector<LevelProblem>& out) {
    for (size_t i = 0; i < all.size(); ++i) {
        for (size_t j = i + 1; j < all.size(); ++j) {
            // Keeps the deepest overlap among the pair's colliders, so a pair gives at most one
            // problem. Starting from 0 leaves separated boxes, whose depth is negative, out of
            // account.
            float worst = 0;
            // A pop-up block's shelf grows out of the wall behind it once risen:
            // it is built to pass through what it stands on, and is not counted.
            for (const Shape& a : all[i].shapes) {
                if (!a.solid || !a.atStart) continue;
                for (const Shape& b : all[j].shapes) {
                    if (b.solid && b.atStart) worst = std::max(worst, Overlap(a, b));
                }
            }
            if (worst > rules.overlapTolerance) {
                out.push_back({all[i].index, all[i].type,
                               "overlaps " + Name(all[j]) + " by " + Number(worst) + " (solids may overlap by " +
                                   Number(rules.overlapTolerance) + ")"});
            }
        }
    }
}

// The finish the stage plays (the document's last) brought down by every box,
// against the highest surface under it that holds the pin.
void CheckFinishReach(const std::vector<Measured>& all, const LevelCheckRules& rules, std::vector<LevelProblem>& out) {
    const Measured* finish = nullptr;
    float lowering = 0;
    for (const Measured& m : all) {
        // Later matches overwrite earlier ones, which is what leaves the document's last finish
        // here.
        if (m.type == "Terminus") finish = &m;
        // Each box lowers the finish by its own y scale: two boxes of scale 1.5 bring it down by
        // 3.
        if (m.obj && dynamic_cast<WoodenBox*>(m.obj)) lowering += m.obj->GetTransform()->LocalScale().y;
    }
    if (!finish) {
        out.push_back({-1, "", "the level has no finish (Terminus)"});
        return;
    }
    if (finish->shapes.empty()) return;  // told by the ball-plane check
    // Joins the boxes of all the finish's colliders; its bottom and its x span are taken from the
    // result.
    eng::Vec3 lo = finish->shapes.front().min, hi = finish->shapes.front().max;
    for (const Shape& s : finish->shapes) {
        lo = glm::min(lo, s.min);
        hi = glm::max(hi, s.max);
    }
    const float bottom = lo.y - lowering;
    const Measured* best = nullptr;
    float top = -1e30f;
    for (const Measured& m : all) {
        // Pin kinds that refuse or kill the ball, such as those set to NotPrick or Death, cannot
        // serve as a launch point.
        if (!m.rule || m.rule->promise != Promise::PinRay || !m.obj || m.obj->canPrick != PrickType::CanPrick) continue;
        // The lowering above already counts every box as broken, so a box cannot also be what the
        // ball is pinned to.
        if (dynamic_cast<WoodenBox*>(m.obj)) continue;
        for (const Shape& s : m.shapes) {
            // The ball launches straight up from where it is pinned: the surface
            // must stand under the finish, within the ball's radius.
            const bool under = s.sweptMax.x >= lo.x - rules.ballRadius && s.sweptMin.x <= hi.x + rules.ballRadius;
            // The x test uses the swept box, so a mover counts if its path passes under the
            // finish. The height is that of the starting pose, so a turning fan counts no higher
            // than it stands at first.
            if (s.solid && s.rayLayer && under && s.max.y > top) {
                top = s.max.y;
                best = &m;
            }
        }
    }
    const std::string lowered = lowering > 0 ? " once the boxes bring it down by " + Number(lowering) : "";
    if (!best) {
        out.push_back(
            {finish->index, finish->type, "nothing under the finish holds the pin, so no launch can reach it"});
    } else if (bottom > top + rules.fullLaunchClimb + rules.ballRadius + kEdgeSlack) {
        // The radius is added because the ball's upper edge touches first. With the bottom at 12,
        // the surface at 3, a climb of 7 and radius 0.5, the limit is 10.5 and the message gives a
        // distance of 8.5.
        out.push_back({finish->index, finish->type,
                       "the finish starts at y " + Number(bottom) + lowered + ", " +
                           Number(bottom - top - rules.ballRadius) + " above the ball pinned at the top of " +
                           Name(*best) + " (y " + Number(top) + "): more than a full launch climbs (" +
                           Number(rules.fullLaunchClimb) + ")"});
    }
}

}  // namespace

float FullLaunchClimb() {
    const float speed = PlayerBaseSetting::inst()->MaxFouce;
    float drag = 0;
    // Drag is read from the ball's template, inactive nodes included, so no ball has to be live.
    // Without a template or a body it stays 0.
    if (eng::SceneObject* ball = eng::Resources::Get().LoadPrefab(WorldBall::kTemplatePath)) {
        if (auto* body = ball->GetComponentInChildren<eng::Rigidbody>(true)) drag = body->drag;
    }
    // Stands when the scene cannot be loaded or its gravity is not an array of three with a
    // numeric y.
    float gravity = 9.81f;
    if (const eng::Json* scene = eng::Resources::Get().LoadJson(kMainScenePath)) {
        const eng::Json settings = scene->value("settings", eng::Json::object());
        const eng::Json physics = settings.value("physics", eng::Json::object());
        if (physics.contains("gravity") && physics["gravity"].is_array() && physics["gravity"].size() == 3 &&
            physics["gravity"][1].is_number()) {
            // The scene stores gravity as a vector pointing down, so a y of -9.81 becomes a pull
            // of 9.81 here.
            gravity = -eng::FloatOfJsonNumber(physics["gravity"][1]);
        }
    }
    // As the physics steps a body: gravity, then drag, then the move.
    const float dt = eng::Time::FixedDeltaTime();
    float v = speed, climb = 0;
    // The step limit ends the loop when nothing slows the ball, as with gravity and drag both 0.
    for (int step = 0; v > 0 && step < 100000; ++step) {
        // Gravity acts before the first move, so the climb falls short of the textbook height.
        // Speed 10, gravity 10, no drag and a step of 0.02 s give 4.9, where the formula gives 5.
        v = (v - gravity * dt) * (1 - drag * dt);
        if (v > 0) climb += v * dt;
    }
    return climb;
}

// The ball's radius and the ray's length keep the defaults of LevelCheckRules. Each call simulates
// the launch anew, so keep the result when checking many levels.
LevelCheckRules GameLevelCheckRules() {
    LevelCheckRules rules;
    rules.ballPlaneZ = PlayerBaseSetting::inst()->BallFirstPos.z;
    rules.overlapTolerance = kOverlapTolerance;
    rules.fullLaunchClimb = FullLaunchClimb();
    return rules;
}

std::vector<LevelProblem> CheckLevelObjects(const std::vector<BaseObj*>& objects, const eng::Transform* parent,
                                            const LevelCheckRules& rules) {
    const eng::Vec3 origin = parent ? parent->Position() : eng::Vec3(0);
    std::vector<LevelProblem> problems;
    std::vector<Measured> all;
    for (size_t i = 0; i < objects.size(); ++i) {
        Measured m = Measure(static_cast<int>(i), objects[i], origin);
        if (!m.obj) {
            problems.push_back({m.index, "", "the catalogue has no kind of that name: the game skips it"});
            continue;
        }
        if (!m.rule) {
            // An object of an unknown kind is still added to the list below, so its solids take
            // part in the overlap check.
            problems.push_back({m.index, m.type, "the level check has no rule for this kind"});
        } else if (m.rule->promise == Promise::BallBody) {
            CheckBallPlane(m, rules, problems);
        } else {
            CheckPinReach(m, rules, problems);
        }
        all.push_back(std::move(m));
    }
    // Both checks compare objects with one another, so they wait until the whole list is measured.
    CheckOverlaps(all, rules, problems);
    CheckFinishReach(all, rules, problems);
    // Problems of the level as a whole, with index -1, come first. The stable sort keeps one
    // object's problems in the order found: its own depth, its overlaps, then the finish.
    std::stable_sort(problems.begin(), problems.end(),
                     [](const LevelProblem& a, const LevelProblem& b) { return a.object < b.object; });
    return problems;
}

std::vector<LevelProblem> CheckLevelDocument(std::string_view text, const LevelCheckRules& rules) {
    // Created outside the try block so that it can be removed after a failure too. Everything
    // built below hangs under it.
    eng::SceneObject* scratch = eng::SceneObject::Create("LevelCheck");
    std::vector<LevelProblem> problems;
    try {
        BaseStage* reader = scratch->AddComponent<BaseStage>();
        // LoadJson accepts an empty text and changes nothing, so without this test an empty
        // document would be reported merely as a level with no finish.
        if (text.empty()) throw LevelDocumentError("the level document is empty");
        reader->LoadJson(text);
        std::vector<BaseObj*> objects;
        std::vector<std::string> types;
        for (size_t i = 0; i < reader->jsonList.size(); ++i) {
            const eng::Json& record = reader->jsonList[i];
            if (!record.is_object()) throw LevelDocumentError("an element of \"root\" is not an object record");
            types.push_back(eng::JsonTextAt(record, "type").value_or(""));
            BaseObj* obj = EntitiesFactory::Create(types.back(), scratch->GetTransform());
            if (obj) {
                try {
                    obj->Deserialization(record);
                } catch (const LevelDocumentError& e) {
                    // Adds the record's index to the message; the outer handler then turns it into
                    // the single problem returned.
                    throw LevelDocumentError("object " + std::to_string(i) + ": " + e.what());
                }
            }
            // Null is stored as well, so that objects, types and the document's records keep the
            // same indices.
            objects.push_back(obj);
        }
        problems = CheckLevelObjects(objects, scratch->GetTransform(), rules);
        for (LevelProblem& p : problems) {
            // A record that was not built has no node to take a name from, so the document's own
            // text supplies the kind.
            if (p.object >= 0 && p.type.empty()) p.type = types[static_cast<size_t>(p.object)];
        }
    } catch (const std::exception& e) {
        // Replaces whatever was collected: a document that fails part way through yields this one
        // problem, not a partial list.
        problems = {{-1, "", e.what()}};
    }
    // Removes the scratch node and the objects under it before returning. The problems hold text
    // and indices, no pointers, so they stay valid.
    eng::DestroyImmediate(scratch);
    return problems;
}

// Each line ends with a line break, the last one included, and an empty list gives an empty
// string.
std::string FormatLevelProblems(const std::vector<LevelProblem>& problems) {
    std::string out;
    for (const LevelProblem& p : problems) {
        if (p.object < 0) out += "level";
        else out += "object " + std::to_string(p.object) + (p.type.empty() ? "" : " (" + p.type + ")");
        out += ": " + p.text + "\n";
    }
    return out;
}

}  // namespace game
