vec3 tone(vec3 e) {
    return tone_apply(e, ToneParams(develop.brightness, develop.contrast, develop.highlights, develop.shadows,
                                    develop.gamma));
}
