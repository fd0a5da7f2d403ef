#pragma once
// The stage interface. The pipeline knows its stages only through ImageAdjustment; every stage
// implements it through TypedAdjustment, which checks parameter types before the stage sees them.
//
// A stage type S provides:
//   using Parameters = P;                          // its parameter record
//   static constexpr std::string_view name;        // e.g. "Develop"
//   S(const GpuContext&, const Image& input, const Image& output);
//   void encode(const GpuContext&, const P&);      // records and submits its GPU work
//   static P default_parameters();
//   static bool is_identity(const P&);
//   static bool parameters_differ(const P&, const P&);
//   float reach(const P&) const;                   // pixels read around an output pixel
// and optionally
//   void analyse(const GpuContext&);               // when its input revision changed
//   void share_analysis(const GpuContext&, S& other);
//   void debug(vantrel_core::edit::DebugOut&) const;  // its diagnostic form
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/context.hpp"
#include "engine/invariant.hpp"
#include "engine/pipeline/image.hpp"
#include "engine/pipeline/parameter_value.hpp"
#include "records/edit/debug_form.hpp"

namespace irisel::pipeline {

// A stage seen without its type: what share_analysis receives.
struct AnyStage {
    std::type_index type;
    void* stage;
};

class ImageAdjustment {
public:
    virtual ~ImageAdjustment() = default;
    virtual void apply(const GpuContext& context, const ParameterValue& parameters) = 0;
    virtual std::string_view name() const = 0;
    virtual ParameterValue default_parameters() const = 0;
    virtual void analyse(const GpuContext& context) = 0;
    virtual float reach(const ParameterValue& parameters) const = 0;
    virtual void share_analysis(const GpuContext& context, AnyStage other) = 0;
    virtual AnyStage as_any() = 0;
    virtual bool is_identity(const ParameterValue& parameters) const = 0;
    virtual bool parameters_differ(const ParameterValue& first, const ParameterValue& second) const = 0;
    // Whether the stage's shaders and images exist yet (a profiling view asks; nothing else does).
    virtual bool is_built() const { return true; }
    // Makes a stage not built yet read the given image as its input; false once it is built.
    virtual bool adopt_input(const Image&) { return false; }
    // The stage's diagnostic form once it is built, else (or without one) its name.
    virtual std::string debug_text() const { return std::string(name()); }
};

// Builds a stage for (context, input image, output image).
using StageConstructor =
    std::function<std::unique_ptr<ImageAdjustment>(const GpuContext&, const Image& input, const Image& output)>;

template <class S>
concept Analysing = requires(S& s, const GpuContext& c) { s.analyse(c); };

template <class S>
concept Printing = requires(const S& s, vantrel_core::edit::DebugOut& out) { s.debug(out); };

template <class S>
concept SharingAnalysis = requires(S& s, S& other, const GpuContext& c) { s.share_analysis(c, other); };

// The stage itself is built when it first has work to do: a stage that stays an identity (most
// of them, for most photos) never compiles its shaders or allocates its images. A stage built
// late analyses its input at once, as one built with the pipeline would have.
template <class S>
class TypedAdjustment final : public ImageAdjustment {
public:
    using Parameters = typename S::Parameters;

    TypedAdjustment(const GpuContext& context, const Image& input, const Image& output)
        : context_(context), input_(input), output_(output) {}

    S& stage() const { return built(context_); }

    void apply(const GpuContext& context, const ParameterValue& parameters) override {
        const Parameters* p = parameters.get<Parameters>();
        if (!p) {
            built(context);
            broken_invariant(fmt::format("Expected parameters of type {}, but got {}, {}, {}",
                                         type_name(key_of<Parameters>()), parameters.type_text(), parameters.debug(),
                                         debug_text()));
        }
        built(context).encode(context, *p);
    }

    std::string_view name() const override { return S::name; }
    ParameterValue default_parameters() const override { return ParameterValue::of(S::default_parameters()); }

    void analyse(const GpuContext& context) override {
        // An unbuilt stage analyses when it is built.
        if constexpr (Analysing<S>)
            if (stage_) stage_->analyse(context);
    }

    float reach(const ParameterValue& parameters) const override { return built(context_).reach(typed(parameters)); }

    void share_analysis(const GpuContext& context, AnyStage other) override {
        if (other.type != std::type_index(typeid(S))) broken_invariant("analysis shared between different stages");
        if constexpr (SharingAnalysis<S>) built(context).share_analysis(context, *static_cast<S*>(other.stage));
    }

    AnyStage as_any() override { return {std::type_index(typeid(S)), &built(context_)}; }

    bool is_identity(const ParameterValue& parameters) const override { return S::is_identity(typed(parameters)); }

    bool parameters_differ(const ParameterValue& first, const ParameterValue& second) const override {
        return S::parameters_differ(typed(first), typed(second));
    }

    bool is_built() const override { return stage_.has_value(); }

    std::string debug_text() const override {
        if constexpr (Printing<S>) {
            if (stage_) {
                vantrel_core::edit::DebugOut out;
                stage_->debug(out);
                return std::move(out.text);
            }
        }
        return std::string(S::name);
    }

    bool adopt_input(const Image& image) override {
        if (stage_) return false;
        input_ = image;
        return true;
    }

private:
    static const Parameters& typed(const ParameterValue& value) {
        const Parameters* p = value.get<Parameters>();
        if (!p) broken_invariant("Incorrect parameter type");
        return *p;
    }

    S& built(const GpuContext& context) const {
        if (!stage_) {
            stage_.emplace(context, input_, output_);
            if constexpr (Analysing<S>) stage_->analyse(context);
        }
        return *stage_;
    }

    GpuContext context_;
    Image input_, output_;
    mutable std::optional<S> stage_;
};

// A registry entry: the stage's parameter type and its constructor.
struct Modifier {
    ParameterKey key;
    StageConstructor construct;
};

template <class S>
Modifier modifier() {
    return {key_of<typename S::Parameters>(),
            [](const GpuContext& context, const Image& input, const Image& output) -> std::unique_ptr<ImageAdjustment> {
                return std::make_unique<TypedAdjustment<S>>(context, input, output);
            }};
}

}  // namespace irisel::pipeline
