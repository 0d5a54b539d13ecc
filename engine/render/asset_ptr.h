#pragma once
// AssetPtr<T>: shared ownership of a render asset (Mesh, Material, Texture).
//
// Assets loaded by path belong to the World's Resources and are held here
// without ownership; a borrowing handle shares the asset's life token, so the
// Resources see that it is still in use (UnloadUnusedAssets keeps it). Assets
// made at run time (a piece mesh of a split, a renderer's material instance, a
// camera snapshot) live as long as any AssetPtr holds them, so clones that share
// a mesh keep it alive after the original is destroyed.
//
// As a reflected field an AssetPtr reads {"asset": "Materials/UIGray"} or the
// plain path "Materials/UIGray" through the current World's Resources, and
// writes the asset's path back (or {"type": ...} for assets made at run time).

#include <memory>
#include <type_traits>

#include "engine/core/object.h"
#include "engine/json/json.h"

namespace eng {

template <class T>
class AssetPtr {
public:
    AssetPtr() = default;
    AssetPtr(std::nullptr_t) {}
    /// Takes ownership.
    explicit AssetPtr(std::unique_ptr<T> owned) : ptr_(std::move(owned)) {}
    explicit AssetPtr(std::shared_ptr<T> shared) : ptr_(std::move(shared)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> AssetPtr(const AssetPtr<U>& other) : ptr_(other.Shared()) {}

    /// Refers to an asset owned elsewhere (by Resources) without owning it; the
    /// handle counts as a use of the asset (it holds the asset's life token).
    static AssetPtr Borrow(T* asset) {
        AssetPtr a;
        if (asset) a.ptr_ = std::shared_ptr<T>(static_cast<const Object*>(asset)->Token(), asset);
        return a;
    }
    template <class... Args>
    static AssetPtr Make(Args&&... args) {
        return AssetPtr(std::make_shared<T>(std::forward<Args>(args)...));
    }

    T* Get() const { return ptr_.get(); }
    T* operator->() const { return ptr_.get(); }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    const std::shared_ptr<T>& Shared() const { return ptr_; }
    void Reset() { ptr_.reset(); }
    /// True when this handle shares ownership (the asset was made at run time).
    bool Owns() const {
        if (!ptr_) return false;
        const auto& token = static_cast<const Object*>(ptr_.get())->Token();
        return ptr_.owner_before(token) || token.owner_before(ptr_);
    }

    template <class U>
    bool operator==(const AssetPtr<U>& other) const {
        return Get() == other.Get();
    }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return ptr_ == nullptr; }

private:
    std::shared_ptr<T> ptr_;
};

namespace detail {
/// The asset a reflected field names ({"asset": path} or a plain path), loaded
/// through the current World's Resources; null (logged) when there is none.
Object* LoadAssetField(const Json& value, bool (*accepts)(Object*), const char* typeName);
Json AssetFieldJson(const Object* asset);
}  // namespace detail

template <class T>
void to_json(Json& j, const AssetPtr<T>& a) {
    j = a ? detail::AssetFieldJson(a.Get()) : Json(nullptr);
}

template <class T>
void from_json(const Json& j, AssetPtr<T>& a) {
    Object* o = detail::LoadAssetField(
        j, [](Object* x) { return dynamic_cast<T*>(x) != nullptr; }, T::kTypeName);
    a = AssetPtr<T>::Borrow(dynamic_cast<T*>(o));
    if (!o) a.Reset();
}

}  // namespace eng
