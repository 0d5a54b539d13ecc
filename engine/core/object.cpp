#include "engine/core/object.h"

namespace eng {
namespace {
uint64_t gNextId = 1;
}

Object::Object() : token_(std::make_shared<LifeToken>()), id_(gNextId++) { token_->object = this; }

Object::~Object() { token_->object = nullptr; }

}  // namespace eng
