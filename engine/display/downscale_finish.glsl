void main() { finish(); }
