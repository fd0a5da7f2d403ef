void main() { accumulate(); }
