#version 450
#extension GL_EXT_samplerless_texture_functions : require
// Workgroup memory is zeroed by declaring it with "= {}".
#extension GL_EXT_null_initializer : enable
// [[unroll]] on loops whose constant indices keep private arrays in registers.
#extension GL_EXT_control_flow_attributes : enable
