vec3 white_balance(vec3 c) {
    return matrix_apply(develop.wb0.xyz, develop.wb1.xyz, develop.wb2.xyz, c);
}
