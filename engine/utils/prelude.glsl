#version 450
#extension GL_EXT_samplerless_texture_functions : require
// Workgroup memory is zeroed by declaring it with "= {}".
#extension GL_EXT_null_initializer : enable
