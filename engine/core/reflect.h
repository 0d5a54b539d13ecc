#pragma once
// Reflection: a class lists its fields once in `Reflect(Reflector&)`; the same list
// serves prefab loading (JSON -> fields), the scene dump (fields -> JSON), cloning
// (field-by-field copy with references remapped into the clone) and the editor.
//
//   void Reflect(Reflector& r) override {
//       Base::Reflect(r);
//       r.Field("moveSpeed", moveSpeed);
//       r.Field("target", target);        // Ref<T>: by node path or resource path
//   }
//
// Supported field types: bool, integers, float, double, std::string, enums,
// Vec2/3/4, Quat, Color, Json, Ref<T>, std::vector of any of these, and structs
// that have a `void Reflect(Reflector&)` member.

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/ref.h"
#include "engine/json/json.h"

namespace eng {

class Object;
class SceneObject;
class Transform;
class Component;
class Reflector;

/// Maps originals to their clones while cloning a subtree.
using RemapTable = std::unordered_map<const Object*, Object*>;

/// Resolves references while loading fields from JSON. Resolution is deferred
/// until the whole tree exists.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    /// Finds an object for a reference written in JSON ({"path": "a/b"},
    /// {"asset": "Prefabs/X"}, or a plain string as either): the first candidate
    /// (the node, then its components; or the loaded asset) that `accepts` takes.
    virtual Object* Resolve(const Json& value, bool (*accepts)(Object*)) = 0;
    void Defer(std::function<void()> fn) { deferred.push_back(std::move(fn)); }
    void RunDeferred() {
        for (size_t i = 0; i < deferred.size(); ++i) deferred[i]();
        deferred.clear();
    }
    std::vector<std::function<void()>> deferred;
};

/// Writes references for the dump: a node path or an asset path.
class RefWriter {
public:
    virtual ~RefWriter() = default;
    virtual Json Write(const Object* object) const = 0;
};

struct FieldOps {
    void (*copy)(void* dst, const void* src);
    void (*toJson)(const void* value, Json& out, const RefWriter* refs);
    void (*fromJson)(void* value, const Json& in, RefResolver* refs);
    /// Null when the type holds no references.
    void (*remap)(void* value, const RemapTable& table);
    /// Calls `visit(target, context)` for each object the value refers to through
    /// a live Ref (asset unloading counts references with it). Null when the type
    /// holds no references.
    void (*forEachRef)(const void* value, void (*visit)(const Object* target, void* context), void* context);
};

struct FieldInfo {
    const char* name;
    void* ptr;
    const FieldOps* ops;
};

template <class T>
const FieldOps& FieldOpsFor();

/// An Object whose fields are reflected (components, settings assets).
class ReflectableObject : public Object {
public:
    virtual void Reflect(Reflector& r) {}
};

template <class T>
concept Reflectable = requires(T& t, Reflector& r) {
    t.Reflect(r);
};

class Reflector {
public:
    template <class T>
    void Field(const char* name, T& value) {
        fields.push_back({name, &value, &FieldOpsFor<T>()});
    }
    std::vector<FieldInfo> fields;

    const FieldInfo* Find(std::string_view name) const {
        for (const auto& f : fields)
            if (name == f.name) return &f;
        return nullptr;
    }
};

/// Copies every reflected field of `src` into `dst` (same type).
template <class T>
void CopyReflected(T& dst, const T& src) {
    Reflector a, b;
    dst.Reflect(a);
    const_cast<T&>(src).Reflect(b);
    for (size_t i = 0; i < a.fields.size() && i < b.fields.size(); ++i)
        a.fields[i].ops->copy(a.fields[i].ptr, b.fields[i].ptr);
}

/// Reads the fields present in `json` into `target`; absent keys keep their values.
template <class T>
void ReadReflected(T& target, const Json& json, RefResolver* refs) {
    if (!json.is_object()) return;
    Reflector r;
    target.Reflect(r);
    for (const auto& f : r.fields) {
        auto it = json.find(f.name);
        if (it != json.end()) f.ops->fromJson(f.ptr, *it, refs);
    }
}

template <class T>
Json WriteReflected(T& source, const RefWriter* refs) {
    Json out = Json::object();
    Reflector r;
    source.Reflect(r);
    for (const auto& f : r.fields) f.ops->toJson(f.ptr, out[f.name], refs);
    return out;
}

// ---- implementation of FieldOpsFor --------------------------------------

namespace detail {

// Numbers from files are clamped to the field's range (ClampedNumber for the
// others): a damaged asset must not turn 1e30 into a negative price.
template <class T, class I>
T IntegerForField(I n) {
    if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(n);
    } else if (std::in_range<T>(n)) {
        return static_cast<T>(n);
    } else {
        return std::cmp_less(n, 0) ? std::numeric_limits<T>::lowest() : std::numeric_limits<T>::max();
    }
}

template <class T>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {
    using Target = U;
};
template <class T>
struct IsVector : std::false_type {};
template <class U, class A>
struct IsVector<std::vector<U, A>> : std::true_type {
    using Elem = U;
};

template <class T>
constexpr bool HoldsRefs() {
    if constexpr (IsRef<T>::value) return true;
    else if constexpr (IsVector<T>::value) return HoldsRefs<typename IsVector<T>::Elem>();
    else if constexpr (Reflectable<T>) return true;  // may hold refs; checked at run time
    else return false;
}

template <class T>
void ToJson(const T& v, Json& out, const RefWriter* refs);
template <class T>
void FromJson(T& v, const Json& in, RefResolver* refs);
template <class T>
void Remap(T& v, const RemapTable& table);
template <class T>
void ForEachRef(const T& v, void (*visit)(const Object*, void*), void* context);

template <class T>
void ToJson(const T& v, Json& out, const RefWriter* refs) {
    if constexpr (IsRef<T>::value) {
        const Object* o = v.Get();
        out = (o && refs) ? refs->Write(o) : Json(nullptr);
    } else if constexpr (IsVector<T>::value) {
        out = Json::array();
        for (const auto& e : v) {
            Json j;
            ToJson(e, j, refs);
            out.push_back(std::move(j));
        }
    } else if constexpr (Reflectable<T>) {
        out = WriteReflected(const_cast<T&>(v), refs);
    } else if constexpr (std::is_enum_v<T>) {
        out = static_cast<long long>(v);
    } else {
        out = v;
    }
}

template <class T>
void FromJson(T& v, const Json& in, RefResolver* refs) {
    if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        if (in.is_null() || !refs) {
            v.Reset();
            return;
        }
        T* slot = &v;
        Json copy = in;
        refs->Defer([slot, copy, refs]() {
            Object* o = refs->Resolve(copy, [](Object* x) { return dynamic_cast<Target*>(x) != nullptr; });
            slot->Reset(dynamic_cast<Target*>(o));
        });
    } else if constexpr (IsVector<T>::value) {
        using E = typename IsVector<T>::Elem;
        v.clear();
        if (!in.is_array()) return;
        // Reserve first: deferred reference slots point into the vector.
        v.reserve(in.size());
        for (const auto& e : in) {
            v.emplace_back();
            FromJson<E>(v.back(), e, refs);
        }
    } else if constexpr (Reflectable<T>) {
        ReadReflected(v, in, refs);
    } else if constexpr (std::is_enum_v<T>) {
        // Through the enum's own integer type, clamped: a float or a huge number
        // from a file converts to no value the enum may not hold.
        using U = std::underlying_type_t<T>;
        if (in.is_number_unsigned()) v = static_cast<T>(IntegerForField<U>(in.get<unsigned long long>()));
        else if (in.is_number_integer()) v = static_cast<T>(IntegerForField<U>(in.get<long long>()));
        else if (in.is_number()) v = static_cast<T>(ClampedNumber<U>(in.get<double>()));
    } else if constexpr (std::is_same_v<T, bool>) {
        if (in.is_boolean()) v = in.get<bool>();
        else if (in.is_number()) v = in.get<double>() != 0;
        else if (in.is_string())
            v = (in.get<std::string>() == "True" || in.get<std::string>() == "true" || in.get<std::string>() == "1");
    } else if constexpr (std::is_arithmetic_v<T>) {
        if (in.is_boolean()) v = static_cast<T>(in.get<bool>());
        else if (in.is_number_unsigned()) v = IntegerForField<T>(in.get<unsigned long long>());
        else if (in.is_number_integer()) v = IntegerForField<T>(in.get<long long>());
        else if (in.is_number()) v = ClampedNumber<T>(in.get<double>());
        else if (in.is_string()) {
            try {
                v = ClampedNumber<T>(std::stod(in.get<std::string>()));
            } catch (...) {}
        }
    } else if constexpr (std::is_same_v<T, std::string>) {
        v = in.is_string() ? in.get<std::string>() : JsonText(in);
    } else {
        v = in.get<T>();
    }
}

template <class T>
void Remap(T& v, const RemapTable& table) {
    if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        const Object* o = v.Get();
        if (!o) return;
        auto it = table.find(o);
        if (it != table.end()) v.Reset(dynamic_cast<Target*>(it->second));
    } else if constexpr (IsVector<T>::value) {
        for (auto& e : v) Remap(e, table);
    } else if constexpr (Reflectable<T>) {
        Reflector r;
        v.Reflect(r);
        for (const auto& f : r.fields)
            if (f.ops->remap) f.ops->remap(f.ptr, table);
    }
}

template <class T>
void ForEachRef(const T& v, void (*visit)(const Object*, void*), void* context) {
    if constexpr (IsRef<T>::value) {
        if (const Object* o = v.Get()) visit(o, context);
    } else if constexpr (IsVector<T>::value) {
        for (const auto& e : v) ForEachRef(e, visit, context);
    } else if constexpr (Reflectable<T>) {
        Reflector r;
        const_cast<T&>(v).Reflect(r);
        for (const auto& f : r.fields)
            if (f.ops->forEachRef) f.ops->forEachRef(f.ptr, visit, context);
    }
}

}  // namespace detail

template <class T>
const FieldOps& FieldOpsFor() {
    static const FieldOps ops = {
        [](void* d, const void* s) {
            if constexpr (Reflectable<T> && !std::is_copy_assignable_v<T>)
                CopyReflected(*static_cast<T*>(d), *static_cast<const T*>(s));
            else *static_cast<T*>(d) = *static_cast<const T*>(s);
        },
        [](const void* v, Json& out, const RefWriter* refs) { detail::ToJson(*static_cast<const T*>(v), out, refs); },
        [](void* v, const Json& in, RefResolver* refs) { detail::FromJson(*static_cast<T*>(v), in, refs); },
        detail::HoldsRefs<T>() ? +[](void* v, const RemapTable& t) { detail::Remap(*static_cast<T*>(v), t); } : nullptr,
        detail::HoldsRefs<T>() ? +[](const void* v, void (*visit)(const Object*, void*),
                                     void* context) { detail::ForEachRef(*static_cast<const T*>(v), visit, context); }
                               : nullptr,
    };
    return ops;
}

}  // namespace eng
