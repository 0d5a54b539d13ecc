/*
 * Holds two name-to-factory maps, one for components and one for assets, which registrations fill
 * during static initialization and the create functions read. A duplicate name keeps its first
 * factory, and an unknown name yields null.
 */
#include "engine/core/type_registry.h"

#include <map>

#include "engine/core/transform.h"

namespace eng {
namespace {
// A function-local static is built on first use, so registrations from other .cpp files work in
// whatever order their static initializers run.
std::map<std::string, TypeRegistry::ComponentFactory, std::less<>>& Components() {
    static std::map<std::string, TypeRegistry::ComponentFactory, std::less<>> m;
    return m;
}
std::map<std::string, TypeRegistry::ObjectFactory, std::less<>>& Assets() {
    static std::map<std::string, TypeRegistry::ObjectFactory, std::less<>> m;
    return m;
}
}  // namespace

bool TypeRegistry::RegisterComponent(std::string name, ComponentFactory factory) {
    return Components().emplace(std::move(name), std::move(factory)).second;
}
bool TypeRegistry::RegisterAsset(std::string name, ObjectFactory factory) {
    return Assets().emplace(std::move(name), std::move(factory)).second;
}
std::unique_ptr<Component> TypeRegistry::CreateComponent(std::string_view name) {
    auto it = Components().find(name);
    return it == Components().end() ? nullptr : it->second();
}
std::unique_ptr<Object> TypeRegistry::CreateAsset(std::string_view name) {
    auto it = Assets().find(name);
    return it == Assets().end() ? nullptr : it->second();
}
bool TypeRegistry::HasComponent(std::string_view name) { return Components().count(name) > 0; }
std::vector<std::string> TypeRegistry::ComponentNames() {
    // Map order makes the names come out sorted.
    std::vector<std::string> names;
    for (auto& [k, v] : Components()) names.push_back(k);
    return names;
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::Transform)
