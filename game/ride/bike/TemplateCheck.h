#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace ride {

// The set-up check of a ride component's template references. Each missing reference is
// a set-up error naming it; a component with any missing switches itself off, since its
// step would read through them.
class TemplateCheck {
public:
    TemplateCheck(engine::Behaviour& component, std::string_view componentName)
        : component_(component), name_(componentName) {}

    template <class T>
    void Require(const engine::Handle<T>& reference, std::string_view field) {
        if (!reference) Missing(field);
    }
    template <class T>
    void Require(const std::shared_ptr<T>& asset, std::string_view field) {
        if (!asset) Missing(field);
    }
    // False, with the component disabled, when a reference was missing.
    bool ok();

private:
    void Missing(std::string_view field);
    engine::Behaviour& component_;
    std::string name_;
    bool missing_ = false;
};

}  // namespace ride
