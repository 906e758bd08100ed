#pragma once
// A label that carries the key of its text and fetches the text in the language in force each
// time it appears (and at once when the language is switched).
#include <string>

#include "engine/core/Object.h"

class UITextString : public engine::Component {
public:
    std::string strTxt;

    explicit UITextString(std::string key = {}) : strTxt(std::move(key)) {}
    void Refresh();

protected:
    void OnEnable() override { Refresh(); }
    bool wantsUpdate() const override { return false; }
};
