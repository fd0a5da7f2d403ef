// Owns a precompiled header that the smaller libraries of its kind reuse (VantrelPch.cmake).
