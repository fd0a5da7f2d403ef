// The licences window's list and our own licence, carried as resources of the program alone (the
// list is written from the program's twin, which must not carry it).
