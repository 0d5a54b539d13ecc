#pragma once
// MoveObj: a level object that slides back and forth along the world x axis
// between `start` and `end`; with a trigger collider it is a pickup (a "Coin"
// adds one coin) that the ball collects by touching it.

#include "game/world/base_obj.h"

namespace game {

class MoveObj : public BaseObj {
    ENG_TYPE(MoveObj)
public:
    static constexpr const char* kCoinName = "Coin";
    static constexpr const char* kCoinFlashPath = "Particles/tivrel2/Vfx/vfx_coin_flash";

    bool isMove = false;  ///< the object moves
    float delay = 0;      ///< seconds of physics time before it starts
    float moveSpeed = 2;  ///< units per second
    float start = -2;     ///< one end of the path, world x
    float end = 2;        ///< other end of the path, world x

    /// The base record, then the mover keys when the record has "isMove".
    void Deserialization(const eng::Json& json) override;
    /// The base record body, then "isMove", "delay", "moveSpeed", "start", "end".
    std::string Serialize() override;

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(eng::Collider* other) override;

    void Reflect(eng::Reflector& r) override;

    /// Current direction of travel (unit along x, or zero).
    const eng::Vec3& Direction() const { return dir; }

protected:
    eng::Vec3 centerPos{0};
    float tDetla = 0;
    eng::Vec3 dir{0};
    float maxDist = 0;
};

}  // namespace game
