// The module is the brisco_abi archive linked whole; its exports are fixed by exports.map.
