#pragma once
// Broken contracts between the library's own operations (never caused by a file) end the
// current call with this exception; the plug-in's entry points catch it with everything else.
#include <stdexcept>
#include <string>

namespace brisco {

class ContractViolation : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

[[noreturn]] void contract_violation(const std::string& text);

}  // namespace brisco
