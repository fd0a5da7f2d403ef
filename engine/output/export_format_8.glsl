#define EXPORT_FORMAT rgba8
