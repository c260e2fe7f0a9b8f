/*
 * Gives objects process-wide ids counting up from 1, and a life token that the destructor clears
 * so handles read as none.
 */
#include "engine/core/object.h"

namespace engine {
namespace {
uint64_t NextInstanceId() {
    static uint64_t next = 1;
    return next++;
}
}  // namespace

Object::Object() : id_(NextInstanceId()), life_(std::make_shared<LifeToken>()) {}
Object::Object(std::string name)
    : name_(std::move(name)), id_(NextInstanceId()), life_(std::make_shared<LifeToken>()) {}
Object::~Object() {
    life_->alive = false;
}

}  // namespace engine
