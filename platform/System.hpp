// The run-time library's basic types and its reference-counted interface objects.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>

namespace System {

using String = std::u16string;
using Integer = std::int32_t;
using Word = std::uint16_t;
using NativeInt = std::intptr_t;
using NativeUInt = std::uintptr_t;

// The root of the framework's object classes: what an event handler receives
// as its Sender.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

// Every interface derives virtually from IInterface so that an object
// implementing several interfaces has one reference count.
class IInterface {
public:
    virtual Integer _AddRef() noexcept = 0;
    virtual Integer _Release() noexcept = 0;

protected:
    virtual ~IInterface() = default;
    friend class TInterfacedObject;
};

// Destroyed when the last reference goes; starts with no references, so the
// first Ref that takes it owns it.
class TInterfacedObject : public virtual IInterface {
public:
    TInterfacedObject() = default;
    TInterfacedObject(const TInterfacedObject&) = delete;
    TInterfacedObject& operator=(const TInterfacedObject&) = delete;

    Integer _AddRef() noexcept override { return ++FRefCount; }
    Integer _Release() noexcept override
    {
        const Integer count = --FRefCount;
        if (count == 0)
            delete this;
        return count;
    }
    Integer RefCount() const noexcept { return FRefCount; }

protected:
    ~TInterfacedObject() override = default;

private:
    std::atomic<Integer> FRefCount{0};
};

// An interface reference: holds one count on the object while it points at it.
template <class T>
class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    Ref(T* p) noexcept : FPtr(p) { Acquire(); }
    Ref(const Ref& other) noexcept : FPtr(other.FPtr) { Acquire(); }
    Ref(Ref&& other) noexcept : FPtr(std::exchange(other.FPtr, nullptr)) {}
    // clang-format 14 would join the requires clause to the declaration.
    // clang-format off
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) noexcept : FPtr(other.get()) { Acquire(); }
    // clang-format on
    ~Ref() { Drop(); }

    Ref& operator=(Ref other) noexcept
    {
        // Swap first so that the old object's destructor, which may run
        // arbitrary code, sees this reference already updated.
        std::swap(FPtr, other.FPtr);
        return *this;
    }

    T* get() const noexcept { return FPtr; }
    T* operator->() const noexcept { return FPtr; }
    T& operator*() const noexcept { return *FPtr; }
    explicit operator bool() const noexcept { return FPtr != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.FPtr == b.FPtr; }

private:
    void Acquire() noexcept
    {
        if (FPtr)
            FPtr->_AddRef();
    }
    void Drop() noexcept
    {
        if (T* p = std::exchange(FPtr, nullptr))
            p->_Release();
    }

    T* FPtr = nullptr;
};

// The interface query.
template <class T, class U>
Ref<T> Supports(const Ref<U>& from) noexcept
{
    return Ref<T>(dynamic_cast<T*>(from.get()));
}

}  // namespace System
