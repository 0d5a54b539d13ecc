/*
 * Gives each object its id and life token, and nulls the token on destruction so that Refs read
 * null.
 */
#include "engine/core/object.h"

namespace eng {
namespace {
uint64_t gNextId = 1;
int64_t gLive = 0;
}  // namespace

Object::Object() : token_(std::make_shared<LifeToken>()), id_(gNextId++) {
    token_->object = this;
    ++gLive;
}

Object::~Object() {
    token_->object = nullptr;
    --gLive;
}

int64_t Object::LiveCount() { return gLive; }

}  // namespace eng
