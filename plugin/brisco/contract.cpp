#include "brisco/contract.hpp"

#include "base/log.hpp"

namespace brisco {

void contract_violation(const std::string& text) {
    base::log::error("brisco", "{}", text);
    throw ContractViolation(text);
}

}  // namespace brisco
