#define EXPORT_FORMAT rgba32f
