#pragma once
// Stage parameters held type-erased: a shared, immutable value that knows its type and prints
// itself for the log. The pipeline keys its parameter map by that type.
#include <cxxabi.h>
#include <fmt/format.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace irisel::pipeline {

using ParameterKey = std::type_index;

template <class T>
ParameterKey key_of() {
    return std::type_index(typeid(T));
}

// The readable name of a type, as the log and the invariant texts print it.
inline std::string type_name(const std::type_index& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name ? name : type.name();
    std::free(name);
    return text;
}

class ParameterValue {
public:
    ParameterValue() = default;

    template <class T>
    static ParameterValue of(T value) {
        ParameterValue v;
        v.value_ = std::make_shared<const T>(std::move(value));
        v.type_ = &typeid(T);
        v.print_ = [](const void* p) -> std::string {
            if constexpr (fmt::is_formattable<T>::value)
                return fmt::format("{}", *static_cast<const T*>(p));
            else
                return type_name(typeid(T));
        };
        return v;
    }

    explicit operator bool() const { return static_cast<bool>(value_); }
    ParameterKey type() const { return std::type_index(type_ ? *type_ : typeid(void)); }
    std::string type_text() const { return type_name(type()); }
    std::string debug() const { return value_ ? print_(value_.get()) : "None"; }

    // The value when it is of type T, else null.
    template <class T>
    const T* get() const {
        return value_ && *type_ == typeid(T) ? static_cast<const T*>(value_.get()) : nullptr;
    }

    // The same value object (not merely equal contents).
    bool same_object(const ParameterValue& other) const { return value_ == other.value_; }

private:
    std::shared_ptr<const void> value_;
    const std::type_info* type_ = nullptr;
    std::string (*print_)(const void*) = nullptr;
};

}  // namespace irisel::pipeline
