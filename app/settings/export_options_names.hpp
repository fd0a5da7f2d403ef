#pragma once
// The export options under the settings' names. The record lives below the export encoding,
// which takes it; the settings file reads and writes it under the key "export".
#include "records/options/export_options.hpp"

namespace vantrel::settings {

using vantrel_core::options::ExportFormat;
using vantrel_core::options::ExportOptions;
using vantrel_core::options::ExportSharpening;
using vantrel_core::options::ExportSize;
using vantrel_core::options::MetadataOptions;
using vantrel_core::options::MetadataScope;
using vantrel_core::options::OutputSpace;
using vantrel_core::options::Placement;
using vantrel_core::options::Watermark;
using vantrel_core::options::WatermarkAnchor;
using vantrel_core::options::WatermarkColor;
using vantrel_core::options::WatermarkKind;

}  // namespace vantrel::settings
