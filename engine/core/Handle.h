#pragma once
#include <memory>

namespace lark {

// Base of everything a Handle can point at: it owns the token that handles watch.
class Object {
public:
    Object() : alive_(std::make_shared<bool>(true)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { *alive_ = false; }
    const std::shared_ptr<bool>& aliveToken() const { return alive_; }
    bool isAlive() const { return *alive_; }

protected:
    void markDead() { *alive_ = false; }

private:
    std::shared_ptr<bool> alive_;
};

// A reference to an engine object that reads as null once the object is destroyed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* p) : ptr_(p), alive_(p ? p->aliveToken() : nullptr) {}
    template <class U>
    Handle(const Handle<U>& o) : ptr_(o.get()), alive_(o.get() ? o.get()->aliveToken() : nullptr) {}

    T* get() const { return (alive_ && *alive_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { *this = Handle(); }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<bool> alive_;
};

}  // namespace lark
