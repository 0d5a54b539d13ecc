/*
 * Each macro defines a file-local constant whose initializer hands a type's kTypeName and a
 * creating lambda to TypeRegistry, so registration happens before the type is first asked for by
 * name. The create functions then call the stored lambda and pass ownership of a new object to the
 * caller. Components and assets live in separate tables, so a name in one doesn't clash with the
 * other.
 */
#pragma once
// Maps registered type names to factories: the prefab loader and the cloner
// create components (and settings assets) by name.
//
//   ENG_REGISTER_COMPONENT(PlayerBall)     in the type's .cpp file
//   ENG_REGISTER_ASSET(GameSetting)        for settings assets

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace eng {

class TypeRegistry {
public:
    using ComponentFactory = std::function<std::unique_ptr<Component>()>;
    using ObjectFactory = std::function<std::unique_ptr<Object>()>;

    // Returns false when the name is already taken; the earlier factory then stays in place.
    static bool RegisterComponent(std::string name, ComponentFactory factory);
    static bool RegisterAsset(std::string name, ObjectFactory factory);
    // Null for an unregistered name. The new component has no owning object yet; attaching it is
    // up to the caller.
    static std::unique_ptr<Component> CreateComponent(std::string_view name);
    static std::unique_ptr<Object> CreateAsset(std::string_view name);
    static bool HasComponent(std::string_view name);
    static std::vector<std::string> ComponentNames();
};

}  // namespace eng

#define ENG_CONCAT_INNER(a, b) a##b
// The extra level is needed because ## pastes its operands unexpanded: used directly, it would
// glue on the word __COUNTER__ instead of its number.
#define ENG_CONCAT(a, b) ENG_CONCAT_INNER(a, b)

// Must stand at namespace scope, since it opens an unnamed namespace. The type needs a kTypeName
// and a constructor without arguments. The constant is there only for the effect of its
// initializer.
#define ENG_REGISTER_COMPONENT(Type)                                                                                   \
    namespace {                                                                                                        \
    [[maybe_unused]] const bool ENG_CONCAT(kRegistered_,                                                               \
                                           __COUNTER__) = ::eng::TypeRegistry::RegisterComponent(Type::kTypeName, [] { \
        return std::unique_ptr<::eng::Component>(new Type());                                                          \
    });                                                                                                                \
    }

#define ENG_REGISTER_ASSET(Type)                                                                                   \
    namespace {                                                                                                    \
    [[maybe_unused]] const bool ENG_CONCAT(kRegisteredAsset_,                                                      \
                                           __COUNTER__) = ::eng::TypeRegistry::RegisterAsset(Type::kTypeName, [] { \
        return std::unique_ptr<::eng::Object>(new Type());                                                         \
    });                                                                                                            \
    }
