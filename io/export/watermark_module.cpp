// The watermark stack as a module: its one entry point, vantrel_watermark_draw, comes from
// vantrel_watermark (watermark.cpp), which the link pulls in whole through that symbol.
