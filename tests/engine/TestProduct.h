#pragma once
// A product of the engine tests' own: every name the engine shows or looks up comes from it, so a
// test that sees "Testbed" or TESTBED_ knows the engine took it from the product.
#include <utility>

#include "engine/core/Settings.h"

namespace twtest {

inline engine::Product TestProduct() {
    return {"Testbed", "testbed", "Testbed, the engine's test host.", "TESTBED_"};
}

// Makes `product` current for its lifetime, then puts the previous one back.
class ScopedProduct {
public:
    explicit ScopedProduct(engine::Product product = TestProduct()) : old_(engine::CurrentProduct()) {
        engine::SetProduct(std::move(product));
    }
    ~ScopedProduct() { engine::SetProduct(std::move(old_)); }
    ScopedProduct(const ScopedProduct&) = delete;
    ScopedProduct& operator=(const ScopedProduct&) = delete;

private:
    engine::Product old_;
};

}  // namespace twtest
