namespace kavrim::sim {}
